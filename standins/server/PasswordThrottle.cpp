#include "standins/server/PasswordThrottle.h"

#include <algorithm>

namespace vm::standin {

PasswordThrottle::Clock::duration PasswordThrottle::BackOffLeft(const QString& key,
                                                               Clock::time_point now) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = accounts_.find(key);
  return found == accounts_.end() ? Clock::duration::zero() : found->second.until - now;
}

void PasswordThrottle::RecordFailure(const QString& account, Clock::time_point now) {
  std::lock_guard<std::mutex> guard(lock_);
  Failures& failures = accounts_[account];
  ++failures.inARow;
  const int over = failures.inARow - kFreeFailures;
  if (over <= 0) return;
  auto backOff = kFirstBackOff * (1LL << std::min(over - 1, 5));
  failures.until = now + std::min<std::chrono::milliseconds>(backOff, kLongestBackOff);
}

void PasswordThrottle::RecordSuccess(const QString& account) {
  std::lock_guard<std::mutex> guard(lock_);
  accounts_.erase(account);
}

}  // namespace vm::standin
