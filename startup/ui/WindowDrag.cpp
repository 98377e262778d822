#include "startup/ui/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vm {

void WindowDrag::Press(QWidget* window, const QMouseEvent* event) {
  grip_.reset();
  if (event->button() != Qt::LeftButton) return;
  QWindow* handle = window->windowHandle();
  if (handle && handle->startSystemMove()) return;
  grip_ = event->globalPosition().toPoint() - window->pos();
}

void WindowDrag::Move(QWidget* window, const QMouseEvent* event) {
  if (!grip_ || !(event->buttons() & Qt::LeftButton)) return;
  window->move(event->globalPosition().toPoint() - *grip_);
}

void WindowDrag::Release() { grip_.reset(); }

}  // namespace vm
