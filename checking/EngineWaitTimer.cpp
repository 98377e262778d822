/*
 * Limits a wait by counted ticks and by elapsed time, whichever runs out first; callers have to
 * poll TimedOut, as nothing here announces the end.
 */
#include "checking/EngineWaitTimer.h"

#include <algorithm>

namespace vm {

// An interval of 0 would make the limit 0 ms, timed out from the outset.
EngineWaitTimer::EngineWaitTimer(int intervalMs) : intervalMs_(std::max(1, intervalMs)) {
  timer_.setInterval(intervalMs_);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tmrEngineResponse_Timer(); });
}

void EngineWaitTimer::Start() {
  ticks_ = 0;
  clock_.start();
  timer_.start();
}

void EngineWaitTimer::Stop() { timer_.stop(); }

void EngineWaitTimer::tmrEngineResponse_Timer() {
  if (ticks_ < INT16_MAX) ++ticks_;
}

bool EngineWaitTimer::TimedOut() const { return ticks_ >= kTickLimit || RemainingMs() == 0; }

qint64 EngineWaitTimer::RemainingMs() const {
  // Before the first Start the whole limit is left, by default 15 * 1000 ms.
  if (!clock_.isValid()) return qint64(kTickLimit) * intervalMs_;
  return std::max<qint64>(0, qint64(kTickLimit) * intervalMs_ - clock_.elapsed());
}

}  // namespace vm
