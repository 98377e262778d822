/*
 * Chooses the pop-up's top-left corner: right of the page window, else left, else the screen's
 * bottom-right corner.
 */
#include "checking/bar/SuggestPlace.h"

#include <algorithm>

namespace vm {

namespace {

// Pixels between the browser window and the pop-up.
constexpr int kGap = 8;

}  // namespace

QPoint SuggestPlace(const QRect& screen, const QRect& page, const QSize& popup, int tallest) {
  const int height = std::max(popup.height(), tallest);
  // Held at the screen's top for a pop-up taller than the screen, since std::clamp needs its
  // bounds in order.
  const int lowestTop = std::max(screen.top(), screen.bottom() + 1 - height);
  const int top = std::clamp(page.top(), screen.top(), lowestTop);
  if (page.right() + kGap + popup.width() <= screen.right() + 1)
    return {page.right() + 1 + kGap, top};
  if (page.left() - kGap - popup.width() >= screen.left())
    return {page.left() - kGap - popup.width(), top};
  return {std::max(screen.left(), screen.right() + 1 - popup.width()), lowestTop};
}

}  // namespace vm
