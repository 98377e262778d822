#include "platform/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace vm {

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (limitMs >= 0 && clock.elapsed() >= limitMs) return false;
    if (!QCoreApplication::instance()) return done();
    // Block until something happens, at most 10 ms, then test again.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
  }
  return true;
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
