#include "standins/server/PasswordThrottle.h"

#include <algorithm>

namespace vm::standin {

PasswordThrottle::Clock::duration PasswordThrottle::BackOffLeft(const QString& key,
                                                               Clock::time_point now) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = accounts_.find(key);
  return found == accounts_.end() ? Clock::duration::zero() : found->second.until - now;
}

PasswordThrottle::Clock::time_point PasswordThrottle::RecordFailure(const QString& account,
                                                                    Clock::time_point now) {
  std::lock_guard<std::mutex> guard(lock_);
  Failures& failures = accounts_[account];
  ++failures.inARow;
  const int over = failures.inARow - kFreeFailures;
  if (over <= 0) return now;
  auto backOff = kFirstBackOff * (1LL << std::min(over - 1, 5));
  failures.until = now + std::min<std::chrono::milliseconds>(backOff, kLongestBackOff);
  return failures.until;
}

void PasswordThrottle::RecordSuccess(const QString& account) {
  std::lock_guard<std::mutex> guard(lock_);
  accounts_.erase(account);
}

void PasswordThrottle::HoldUntil(Clock::time_point end) {
  std::unique_lock<std::mutex> guard(lock_);
  holdsCut_.wait_until(guard, end, [this] { return cutHoldsShort_; });
}

void PasswordThrottle::CutHoldsShort() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    cutHoldsShort_ = true;
  }
  holdsCut_.notify_all();
}

void PasswordThrottle::AllowHolds() {
  std::lock_guard<std::mutex> guard(lock_);
  cutHoldsShort_ = false;
}

}  // namespace vm::standin
