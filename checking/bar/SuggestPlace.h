#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vm {

// Where the suggestion pop-up opens, in screen pixels. Beside the browser
// window that shows the result page (to its right, else to its left), its
// top level with the window's, so that the checked sentence and its verdict
// on the page's first lines stay in sight and the browser window coming in
// front at the next check does not hide the pop-up. Where neither side has
// room, at the screen's bottom-right corner, away from the page's first
// lines. `tallest` is the height the pop-up may grow to: it stays whole on
// the screen when it grows.
QPoint SuggestPlace(const QRect& screen, const QRect& resultWindow, const QSize& popup,
                    int tallest);

}  // namespace vm
