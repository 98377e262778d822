#include "startup/ui/MainBarWindow.h"

#include <QPointer>
#include <QWidget>

namespace vm {
namespace {

QPointer<QWidget>& registeredMainBar() {
  static QPointer<QWidget> mainBar;
  return mainBar;
}

}  // namespace

void RegisterMainBarWindow(QWidget* mainBar) { registeredMainBar() = mainBar; }

QWidget* MainBarWindow() { return registeredMainBar().data(); }

void ShowMainBarWindow() {
  QWidget* mainBar = MainBarWindow();
  if (!mainBar) return;
  mainBar->show();
  mainBar->raise();
  mainBar->activateWindow();
}

}  // namespace vm
