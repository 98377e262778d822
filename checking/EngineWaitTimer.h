#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>

namespace vm {

// The engine wait's one-second tick (tmrEngineResponse) and its counter
// EngineWaitTicks. The ticks arrive only while the waiting code lets events
// run. A wait is over after 15 ticks, and also once 15 intervals have passed
// by the clock, so a wait that spends its time inside blocking requests (when
// no tick can arrive) still ends on time: the learner, who has no way to
// break a check off, never waits longer than 15 s for the engine's time-out
// message. Tests give a short interval.
class EngineWaitTimer {
 public:
  static constexpr int16_t kTickLimit = 15;

  explicit EngineWaitTimer(int intervalMs = 1000);

  // EngineWaitTicks = 0, the clock restarted, the timer enabled.
  void Start();
  // Disables the timer; the count stays.
  void Stop();
  bool IsRunning() const { return timer_.isActive(); }

  // EngineWaitTicks + 1.
  void tmrEngineResponse_Timer();
  int16_t EngineWaitTicks() const { return ticks_; }

  // The limit has been reached: 15 ticks, or 15 intervals by the clock.
  bool TimedOut() const;
  // Milliseconds left until the clock's limit (0 when it has passed).
  qint64 RemainingMs() const;

  int IntervalMs() const { return intervalMs_; }

 private:
  int intervalMs_;
  int16_t ticks_ = 0;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace vm
