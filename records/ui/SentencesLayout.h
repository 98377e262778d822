#pragma once
#include <QRect>
#include <QSize>
#include <QString>

namespace vm::records {

// Sizes and places of the record windows' pictures and controls, in pixels
// at 96 dots per inch: the pictures are drawn to them and the windows place
// their controls on them.

// The sentence list and the daily record: 462 by 408.
inline constexpr QSize kListWindowSize(462, 408);
// The export layout dialog: 352 by 173.
inline constexpr QSize kBindSelectSize(352, 173);
inline constexpr int kTitleHeight = 40;

// The page (browser control) of a list window.
inline constexpr QRect kListPage(14, 48, 434, 292);
// The close picture, the select boxes with their captions, the buttons' row.
inline constexpr int kCloseLeft = 422;
inline constexpr int kCloseTop = 8;
inline constexpr int kCheckSide = 18;
inline constexpr int kSelectTop = 362;
inline constexpr int kSelectLeft[2] = {16, 96};
inline constexpr int kSelectCaptionWidth = 48;
inline constexpr int kButtonsTop = 356;
inline constexpr int kButtonsRight = 448;
inline constexpr int kButtonGap = 8;

// The export dialog's options and buttons.
inline constexpr int kOptionLeft = 36;
inline constexpr int kOptionTop[2] = {58, 92};
inline constexpr int kDialogButtonsTop = 128;

// A button picture: the wide "列出句子" and the others.
inline QSize ButtonSize(const QString& key) {
  return key == QLatin1String("listdays") ? QSize(100, 30) : QSize(80, 30);
}

}  // namespace vm::records
