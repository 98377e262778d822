#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// What the settings window shows, one value per control. The window fills
// its controls from these and reads them back before saving.
struct SetupChoices {
  // optFontSize: 0 "較大" (BIG), 1 "預設" (MIDDLE), 2 "較小" (SMALL, not
  // visible); -1 when no option is selected.
  int fontOption = -1;
  bool alwaysOnTop = false;        // chkAlwaysOnTop
  bool autoInputPassword = false;  // chkAutoInputPassword
  bool autoCleanRec = false;       // chkAutoCleanRec (outside the visible area)
  bool feedbackErrData = false;    // chkFeedbackErrData (not visible)
  int transform = 0;               // sdrTransform, the saved opacity as stored
  int degreeIndex = 0;             // cboHighestDegree, 0 "未選" to 5 "研究所"
  bool studying = false;           // optHighestDegree 0 "就讀中"; otherwise 1 "已畢業"
};

// The range of the opacity slider: 100 at its left end, 250 at its right.
inline constexpr int kTransformMin = 100;
inline constexpr int kTransformMax = 250;

// SetDefaultValue: the controls as the setting globals (App().account) say.
SetupChoices SetupChoicesFromSettings();

// The items of cboHighestDegree, in list order.
const QStringList& EducationLevels();

// The list index of the level letter that begins `eduBackground` ("p" 1,
// "j" 2, "s" 3, "u" 4, "g" 5); 0 for any other text.
int EducationIndexOf(const QString& eduBackground);

// Whether `eduBackground` says "still studying": its status digit is "1".
// The digit follows the level letter, or stands alone when no level was
// chosen ("1" alone is studying, as the window saves it).
bool IsStudying(const QString& eduBackground);

// The value saved for a list index and the studying option: the level
// letter (none for index 0) followed by "1" studying or "2" graduated.
QString EduBackgroundOf(int degreeIndex, bool studying);

// The font size word of an option index ("BIG", "MIDDLE", "SMALL"); empty
// for no option. The option index of a font size word; -1 for any other.
QString FontSizeOfOption(int option);
int FontOptionOf(const QString& fontSize);

// lblVersion: "軟體版本 " and the program's version, then "｜引擎版本 " and
// the engine version.
QString SetupVersionLine();

// Whether the Import button is offered: an account is known and the edition
// is the desktop one. The label "請先登入才可使用" stands in its place while no
// account is known; the campus edition shows its note instead.
bool ImportButtonOffered();
bool SignInLabelShown();
bool CampusNoteShown();

// The windows whose opacity follows the slider while they are open, in the
// order the slider applies it; the main bar follows them always.
const QStringList& LiveOpacityWindowNames();

}  // namespace vm
