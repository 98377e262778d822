#pragma once
#include <QTimer>
#include <functional>

namespace vm {

// A pause of a few ticks of the one-second wait timer (tmrWait) that the
// synchronisation window keeps for other windows: WaitTicks starts at 0,
// each tick adds one, and when it reaches the count the timer stops and
// `done` runs from the event loop. Tests give a short tick.
class WaitTickPause {
 public:
  explicit WaitTickPause(int tickMs = 1000);

  // Starts a pause (a running one is replaced).
  void Start(int ticks, std::function<void()> done);
  void Cancel();
  bool IsRunning() const { return timer_.isActive(); }

 private:
  void tmrWait_Timer();

  QTimer timer_;
  int ticks_ = 0;
  std::function<void()> done_;
};

}  // namespace vm
