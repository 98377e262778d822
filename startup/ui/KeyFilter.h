#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace vm {

// Puts the keyboard filters on a text box: the filter sees each key before
// the box does and drops it (answer 0) or, for a letter whose case the filter
// changes, types the changed letter instead.
class KeyFilter : public QObject {
  Q_OBJECT
 public:
  // The login boxes: FilterLoginKey on every typed character.
  static void InstallLoginFilter(QWidget* box, const QString& caseMode, bool allowSpace);
  // The essay input: FilterEssayKeyCode on every key pressed.
  static void InstallEssayFilter(QWidget* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Kind { Login, Essay };
  KeyFilter(QWidget* box, Kind kind, const QString& caseMode, bool allowSpace);

  Kind kind_;
  QString caseMode_;
  bool allowSpace_;
  bool retyping_ = false;
};

}  // namespace vm
