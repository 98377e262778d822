#include "essay/WaitTickPause.h"

#include <algorithm>

#include "startup/AppState.h"

namespace vm {

WaitTickPause::WaitTickPause(int tickMs) {
  timer_.setInterval(std::max(1, tickMs));
  QObject::connect(&timer_, &QTimer::timeout, [this] { tmrWait_Timer(); });
}

void WaitTickPause::Start(int ticks, std::function<void()> done) {
  ticks_ = ticks;
  done_ = std::move(done);
  App().wait.WaitTicks = 0;
  timer_.start();
}

void WaitTickPause::Cancel() {
  timer_.stop();
  done_ = nullptr;
}

void WaitTickPause::tmrWait_Timer() {
  if (++App().wait.WaitTicks < ticks_) return;
  timer_.stop();
  // The callback may start the next pause, so it is taken out first.
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

}  // namespace vm
