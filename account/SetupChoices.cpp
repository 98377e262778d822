/*
 * Translates between the stored account settings and the values the settings window shows, and
 * answers which labels and buttons it offers. SetupChoicesFromSettings reads App().account through
 * the helpers below; EduBackgroundOf and FontSizeOfOption turn choices back into stored text. Each
 * pair must stay in step, or a saved choice would read back as another.
 */
#include "account/SetupChoices.h"

#include "startup/AppState.h"
#include "startup/VersionText.h"

namespace vm {
namespace {

// The level letters of the list items 1 to 5; item 0 has none.
constexpr char kLevelLetters[] = "pjsug";

// Only the exact text "1" turns a setting on; an empty or any other value reads as off.
bool isOne(const QString& value) { return value == QLatin1String("1"); }

}  // namespace

SetupChoices SetupChoicesFromSettings() {
  const Account& account = App().account;
  SetupChoices choices;
  choices.fontOption = FontOptionOf(account.FontSize);
  choices.autoCleanRec = isOne(account.autoCleanHistory);
  choices.autoInputPassword = isOne(account.autoKeyinPw);
  choices.alwaysOnTop = isOne(account.alwaysOnTop);
  choices.feedbackErrData = isOne(account.feedbackErrData);
  choices.transform = account.transformValue;
  choices.degreeIndex = EducationIndexOf(account.eduBackground);
  choices.studying = IsStudying(account.eduBackground);
  return choices;
}

// The order is tied to kLevelLetters: item n stands for the letter at n - 1, so both must change
// together.
const QStringList& EducationLevels() {
  static const QStringList levels{QStringLiteral(u"未選"), QStringLiteral(u"小學"),
                                  QStringLiteral(u"初中"), QStringLiteral(u"高中"),
                                  QStringLiteral(u"大專"), QStringLiteral(u"研究所")};
  return levels;
}

int EducationIndexOf(const QString& eduBackground) {
  if (eduBackground.isEmpty()) return 0;
  // The match is case-sensitive and looks at the first character only: "u2" is found at 3 and
  // gives item 4.
  const int at = QLatin1String(kLevelLetters).indexOf(eduBackground.front());
  return at < 0 ? 0 : at + 1;
}

bool IsStudying(const QString& eduBackground) {
  // "s1" has a level, so its digit is read at 1; "1" has none and is read at 0. A missing digit
  // gives an empty text, which counts as not studying.
  const int digitAt = EducationIndexOf(eduBackground) == 0 ? 0 : 1;
  return eduBackground.mid(digitAt, 1) == QLatin1String("1");
}

QString EduBackgroundOf(int degreeIndex, bool studying) {
  QString value;
  // The range check keeps the array index valid and writes no letter for item 0: 3 with studying
  // gives "s1", 0 without it gives "2".
  if (degreeIndex >= 1 && degreeIndex <= 5) value += QLatin1Char(kLevelLetters[degreeIndex - 1]);
  return value + (studying ? QLatin1String("1") : QLatin1String("2"));
}

QString FontSizeOfOption(int option) {
  switch (option) {
    case 0:
      return QStringLiteral("BIG");
    case 1:
      return QStringLiteral("MIDDLE");
    case 2:
      return QStringLiteral("SMALL");
    default:
      return QString();
  }
}

int FontOptionOf(const QString& fontSize) {
  // Searching through FontSizeOfOption keeps the words in one place; an empty size matches none of
  // the three.
  for (int option = 0; option < 3; ++option)
    if (FontSizeOfOption(option) == fontSize) return option;
  return -1;
}

QString SetupVersionLine() {
  return QStringLiteral(u"軟體版本 ") + ProgramVersionText() + QStringLiteral(u"｜引擎版本 ") +
         App().env.EngineVersion;
}

bool ImportButtonOffered() {
  return !App().account.UserPno.isEmpty() && App().env.EditionCode != QLatin1String("VLQ");
}

bool SignInLabelShown() { return App().account.UserPno.isEmpty(); }

bool CampusNoteShown() { return App().env.EditionCode == QLatin1String("VLQ"); }

const QStringList& LiveOpacityWindowNames() {
  static const QStringList names{"frmSetup",       "frmCollocation", "frmDiary",     "frmErrList",
                                 "frmErrSentence", "frmFeedback",    "frmSentences", "frmSuggest"};
  return names;
}

}  // namespace vm
