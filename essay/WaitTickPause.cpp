#include "essay/WaitTickPause.h"

#include "account/WaitTickTimer.h"
#include "startup/AppState.h"

namespace vm {
namespace {

// How often the pause looks at WaitTicks.
constexpr int kLookMs = 10;

}  // namespace

WaitTickPause::WaitTickPause(WaitTickTimer& tmrWait) : tmrWait_(tmrWait) {
  look_.setInterval(kLookMs);
  QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
}

void WaitTickPause::Start(int ticks, std::function<void()> done) {
  ticks_ = ticks;
  done_ = std::move(done);
  App().wait.WaitTicks = 0;
  tmrWait_.SetEnabled(true);
  look_.start();
}

void WaitTickPause::Cancel() {
  if (!look_.isActive()) return;
  look_.stop();
  tmrWait_.SetEnabled(false);
  done_ = nullptr;
}

void WaitTickPause::Look() {
  if (App().wait.WaitTicks < ticks_) return;
  look_.stop();
  tmrWait_.SetEnabled(false);
  // The callback may start the next pause, so it is taken out first.
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

}  // namespace vm
