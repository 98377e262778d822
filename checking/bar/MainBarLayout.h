#pragma once
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

namespace vm {

// The main bar's layout in pixels at 96 dots per inch, relative to the
// window: the input row, the menu row under it (seen only while the bar is
// extended), the clear / interrupt picture left of the input and the two
// scroll buttons right of it.
namespace mainbar {

inline constexpr int kWidth = 533;
inline constexpr int kShortHeight = 101;
inline constexpr int kExtendedHeight = 145;

inline constexpr QRect kInput{40, 44, 453, 45};
// Below the window's lower edge: it only takes the focus away from the input.
inline constexpr QRect kFocusBox{106, 166, 31, 19};

inline constexpr int kMenuItems = 11;
inline constexpr int kClearItem = 9;
inline constexpr int kInterruptItem = 10;
inline constexpr int kMenuRowTop = 102;
inline constexpr int kMenuItemSize = 40;
inline constexpr int kEssayItemHeight = 38;
// Left edges of the menu row's pictures 0 to 8; the row reads 0, 4, 1, 2, 3,
// 5, 6, 7, 8 from left to right.
inline constexpr std::array<int, 9> kMenuLeft{53, 148, 200, 252, 98, 302, 350, 398, 444};

// Place of menu picture i (items 9 and 10 share theirs, left of the input).
constexpr QRect MenuItemRect(int index) {
  if (index == kClearItem || index == kInterruptItem) return {4, 44, 30, 44};
  if (index < 0 || index >= kMenuItems) return {};
  return {kMenuLeft[index], kMenuRowTop, kMenuItemSize,
          index == 4 ? kEssayItemHeight : kMenuItemSize};
}

inline constexpr int kScrollButtons = 2;
constexpr QRect ScrollButtonRect(int index) {
  if (index < 0 || index >= kScrollButtons) return {};
  return {502, index == 0 ? 46 : 66, 19, 21};
}

// The tool tip of menu picture i.
QString MenuToolTip(int index);

}  // namespace mainbar

// Where the bar sits after loading (in twips): flush with the right edge of
// the screen and vertically centred for its height.
struct BarPlace {
  double left = 0;
  double top = 0;
};
BarPlace MainBarPlace(double screenWidth, double screenHeight, double barWidth, double barHeight);

// The mouse is inside the bar when it lies strictly within the window's
// rectangle: a point on the left or top edge counts as outside.
bool MouseInsideBar(const QRect& window, const QPoint& mouse);

}  // namespace vm
