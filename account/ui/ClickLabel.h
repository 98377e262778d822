#pragma once
#include <QLabel>

namespace vm {

// A caption of an option or check box that the learner may click instead of
// the box itself; it carries the hand pointer. A left-button release over it
// is a click.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  ClickLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vm
