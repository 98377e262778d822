#include "account/ui/ClickLabel.h"

#include <QMouseEvent>

#include "startup/ui/WindowHelpers.h"

namespace vm {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  SetHandCursor(this);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  // Taken here, so the press does not start dragging the window.
  event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  event->accept();
}

}  // namespace vm
