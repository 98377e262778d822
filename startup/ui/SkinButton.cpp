/*
 * Swaps the label's picture on hover, press and release, and turns a left release inside its
 * bounds into a click.
 */
#include "startup/ui/SkinButton.h"

#include <QMouseEvent>

#include "startup/ui/WindowHelpers.h"

namespace vm {

SkinButton::SkinButton(QWidget* parent, const QPixmap& off, const QPixmap& over, const QPixmap& on)
    : QLabel(parent) {
  SetHandCursor(this);
  SetPictures(off, over, on);
}

void SkinButton::SetPictures(const QPixmap& off, const QPixmap& over, const QPixmap& on) {
  off_ = off;
  over_ = over;
  on_ = on;
  resize(off.size());
  ResetImage();
}

void SkinButton::ResetImage() { setPixmap(off_); }

void SkinButton::enterEvent(QEnterEvent*) { setPixmap(over_); }

void SkinButton::leaveEvent(QEvent*) { ResetImage(); }

void SkinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setPixmap(on_);
  event->accept();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  ResetImage();
  // Qt sends the release to the label that took the press even after the pointer has left it, so
  // dragging off before letting go cancels the click.
  if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace vm
