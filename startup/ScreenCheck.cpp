#include "startup/ScreenCheck.h"

#include <QGuiApplication>
#include <QScreen>

namespace vm {

bool IsStandardDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchX() == 96.0;
}

}  // namespace vm
