#include "account/WaitTickTimer.h"

#include <cstdint>

#include "startup/AppState.h"

namespace vm {

WaitTickTimer::WaitTickTimer(int intervalMs) {
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tmrWait_Timer(); });
}

void WaitTickTimer::SetEnabled(bool enabled) {
  if (enabled)
    timer_.start();
  else
    timer_.stop();
}

void WaitTickTimer::tmrWait_Timer() {
  int& ticks = App().wait.WaitTicks;
  if (ticks < INT16_MAX) ++ticks;
}

WaitTickTimer& SyncWaitTimer() {
  static WaitTickTimer* const timer = new WaitTickTimer;
  return *timer;
}

}  // namespace vm
