#pragma once
#include <QPoint>
#include <optional>

class QMouseEvent;
class QWidget;

namespace vm {

// Drags a borderless window by a press on its background, like a title bar:
// the window manager moves it where there is one that can; where there is
// none (a bare X server, a virtual display) the window follows the mouse
// itself until the button is released.
class WindowDrag {
 public:
  void Press(QWidget* window, const QMouseEvent* event);
  void Move(QWidget* window, const QMouseEvent* event);
  void Release();

 private:
  // Where the press was, relative to the window, while it follows the mouse.
  std::optional<QPoint> grip_;
};

}  // namespace vm
