#pragma once
#include <QLineEdit>
#include <QWidget>

namespace vm {

// The developer window (debug.ini DebugWindow=true): an ordinary small window
// at the top left corner of the screen that reads ("get") and sets ("set")
// the main bar's Left and Top in twips.
class DebugWindow : public QWidget {
  Q_OBJECT
 public:
  static DebugWindow& Instance();

  // Form_Load: moves to the screen's corner and shows, not modal.
  void Load();
  // cmdMainPosGet: the main bar's place into the two boxes.
  void GetMainPosition();
  // cmdMainPosReset: the main bar to the place in the two boxes, and shown;
  // at Left -20000 it is parked, hidden as the program parks it.
  // Boxes that do not hold whole numbers from -32768 to 32767 move nothing.
  void SetMainPosition();

 private:
  DebugWindow();
  QLineEdit* mainX_;
  QLineEdit* mainY_;
};

}  // namespace vm
