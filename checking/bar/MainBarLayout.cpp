/*
 * Supplies the bar's tool tips, its starting place and its mouse test, each worked out without
 * changing any state.
 */
#include "checking/bar/MainBarLayout.h"

#include <QStringList>

namespace vm {
namespace mainbar {

QString MenuToolTip(int index) {
  static const QStringList tips{
      QStringLiteral("我的造句"), QStringLiteral("造句日誌"), QStringLiteral("造句幫手"),
      QStringLiteral("錯誤統計"), QStringLiteral("短文寫作"), QStringLiteral("問題回饋"),
      QStringLiteral("系統設定"), QStringLiteral("使用說明"), QStringLiteral("結束離開"),
      QStringLiteral("清空句子"), QStringLiteral("中斷批改")};
  return index >= 0 && index < tips.size() ? tips[index] : QString();
}

}  // namespace mainbar

// All four sizes must share one unit, which is also the unit of the result: a 1000 by 800 screen
// and a 200 by 100 bar give left 800 and top 350.
BarPlace MainBarPlace(double screenWidth, double screenHeight, double barWidth, double barHeight) {
  return {screenWidth - barWidth, (screenHeight - barHeight) / 2};
}

bool MouseInsideBar(const QRect& window, const QPoint& mouse) {
  // Left plus width is one more than QRect::right(), so a window at left 10 with width 5 accepts x
  // from 11 to 14.
  return window.left() < mouse.x() && mouse.x() < window.left() + window.width() &&
         window.top() < mouse.y() && mouse.y() < window.top() + window.height();
}

}  // namespace vm
