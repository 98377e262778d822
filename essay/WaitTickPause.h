#pragma once
#include <QTimer>
#include <functional>

namespace vm {

class WaitTickTimer;

// A pause of a few ticks of the one-second wait timer tmrWait that the
// synchronisation window keeps for other windows: WaitTicks starts at 0,
// the timer is enabled for the pause only, and once WaitTicks has reached
// the count the timer is disabled and `done` runs from the event loop.
class WaitTickPause {
 public:
  explicit WaitTickPause(WaitTickTimer& tmrWait);

  // Starts a pause (a running one is replaced).
  void Start(int ticks, std::function<void()> done);
  void Cancel();
  bool IsRunning() const { return look_.isActive(); }

 private:
  void Look();

  WaitTickTimer& tmrWait_;
  QTimer look_;
  int ticks_ = 0;
  std::function<void()> done_;
};

}  // namespace vm
