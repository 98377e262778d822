#include "startup/ui/WindowFront.h"

#include <QWidget>

namespace vm {

void ShowInFront(QWidget* window) {
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vm
