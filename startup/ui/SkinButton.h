#pragma once
#include <QLabel>
#include <QPixmap>

namespace vm {

// A picture button of a skinned window: its normal picture, the hover picture
// while the mouse is over it, the pressed picture while the left button is
// held, and the hand pointer. A left-button release over it is a click.
class SkinButton : public QLabel {
  Q_OBJECT
 public:
  SkinButton(QWidget* parent, const QPixmap& off, const QPixmap& over, const QPixmap& on);

  void SetPictures(const QPixmap& off, const QPixmap& over, const QPixmap& on);
  // The normal picture again (picButtonsResetImage).
  void ResetImage();

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap off_, over_, on_;
};

}  // namespace vm
