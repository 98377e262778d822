#pragma once
#include <QString>
#include <chrono>
#include <map>
#include <mutex>

namespace vm::standin {

// Slows down password guessing per account: after a few failures in a row an
// account answers every check as a wrong password, without hashing, for a
// back-off that doubles with each further failure. A right password ends it.
// Each check costs a deliberately slow hash, so the back-off also keeps a
// burst of guesses from taking the server's time from everyone else.
class PasswordThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // Failures in a row that are answered normally before the back-off starts.
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::milliseconds kFirstBackOff{1000};
  static constexpr std::chrono::milliseconds kLongestBackOff{30000};

  // False while the account is in its back-off: the caller refuses the check.
  bool MayCheck(const QString& account, Clock::time_point now = Clock::now());
  void RecordFailure(const QString& account, Clock::time_point now = Clock::now());
  void RecordSuccess(const QString& account);

 private:
  struct Failures {
    int inARow = 0;
    Clock::time_point until{};
  };
  std::mutex lock_;
  std::map<QString, Failures> accounts_;
};

}  // namespace vm::standin
