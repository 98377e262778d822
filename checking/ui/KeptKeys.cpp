/*
 * Holds back key presses while the main bar is parked. An application-wide event filter sees keys
 * before their widgets do, stores those aimed at the bar, the message window or the splash, and
 * hands them over through Take.
 */
#include "checking/ui/KeptKeys.h"

#include <QApplication>

#include "startup/ui/MessageWindow.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {

KeptKeys::KeptKeys(QWidget* bar) : bar_(bar) { qApp->installEventFilter(this); }

KeptKeys::~KeptKeys() {
  // qApp is null once the application object is gone.
  if (qApp) qApp->removeEventFilter(this);
}

std::vector<std::unique_ptr<QKeyEvent>> KeptKeys::Take() {
  keeping_ = false;
  return std::move(keys_);
}

bool KeptKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!keeping_ || !bar_ || !IsParkedWindow(bar_) ||
      (type != QEvent::KeyPress && type != QEvent::KeyRelease))
    return false;
  // Only widgets take keys; the window system's window passes them on.
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || QApplication::activeModalWidget()) return false;
  const QWidget* window = target->window();
  if (window != bar_ && window != &MessageWindow::Instance() && window != &SplashWindow::Instance())
    return false;
  // Cloned because the event belongs to its sender. Releases are swallowed but not stored.
  if (type == QEvent::KeyPress)
    keys_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone())));
  return true;
}

}  // namespace vm
