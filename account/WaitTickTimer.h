#pragma once
#include <QTimer>

namespace vm {

// tmrWait of the synchronisation window: a window that must wait whole
// seconds sets WaitTicks to 0, enables the timer, lets window messages run
// until WaitTicks reaches its count and disables the timer again. Each tick
// adds 1 to WaitTicks (a 16-bit count: it stops at its greatest value).
class WaitTickTimer {
 public:
  explicit WaitTickTimer(int intervalMs = 1000);

  void SetEnabled(bool enabled);
  bool IsEnabled() const { return timer_.isActive(); }

  void tmrWait_Timer();

 private:
  QTimer timer_;
};

// The program's one tick timer.
WaitTickTimer& SyncWaitTimer();

}  // namespace vm
