#include "platform/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace vm {
namespace {

// The event loop of the innermost wait that runs now (main thread only).
QPointer<QEventLoop>& innermostWait() {
  static QPointer<QEventLoop> loop;
  return loop;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (limitMs >= 0 && clock.elapsed() >= limitMs) return false;
    if (!QCoreApplication::instance()) return done();
    // Block until something happens, at most 10 ms (or until WakeWaits),
    // then test again.
    QEventLoop loop;
    const QPointer<QEventLoop> outer = innermostWait();
    innermostWait() = &loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
    innermostWait() = outer;
  }
  return true;
}

void WakeWaits() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [] {
        if (QEventLoop* loop = innermostWait()) loop->quit();
      },
      Qt::QueuedConnection);
}

void LetEventsRun() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PauseWithEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  WaitUntil([&] { return clock.elapsed() >= ms; });
}

}  // namespace vm
