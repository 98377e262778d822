#pragma once
#include <QList>
#include <QString>

namespace vm {

// What the message and wait box show, worked out without a window.

// Button captions of the message box.
inline constexpr char16_t kOkCaption[] = u"確定";
inline constexpr char16_t kYesCaption[] = u"是";
inline constexpr char16_t kNoCaption[] = u"否";
// "放棄" for message 49 (the import of an older account), "取消" otherwise.
QString CancelCaption(const QString& id);

// The text as the box shows it: the detail line (when not empty) added under
// the text after a CR LF, then the leading line breaks that place it
// vertically: one CR LF for a text of 26 characters or more, two for a
// shorter text without a CR LF, one for a shorter text with one.
QString ArrangeMessageText(const QString& text, const QString& detail);

// A shown button of the message box and its left edge in twips.
struct PlacedButton {
  QString name;  // "cmdOK", "cmdCancel", "cmdYes" or "cmdNo"
  double left = 0;
};

// The buttons of a button word in a window `windowWidth` twips wide: "OK"
// centred; "OK_CANCEL" and "YES_NO" as a pair 200 twips apart, centred. A word
// no caller passes shows the OK button alone, so the learner can always
// answer (its cancelling answer is "OK" too).
QList<PlacedButton> PlaceMessageButtons(const QString& buttons, double windowWidth,
                                        double buttonWidth);

}  // namespace vm
