#pragma once
#include <QString>
#include <chrono>
#include <map>
#include <mutex>

namespace vm::standin {

// Slows down password guessing per account and client address: after a few
// failures in a row from one address, each further check of that account from
// there waits out a back-off that doubles with each further failure. A right
// password ends it. The back-off only delays an answer, it never refuses one:
// a guesser elsewhere must not lock the owner out of the account, and the
// owner's right password is accepted even while it lasts. Each check costs a
// deliberately slow hash, so the back-off also keeps a burst of guesses from
// taking the server's time from everyone else.
class PasswordThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // Failures in a row that are answered normally before the back-off starts.
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::milliseconds kFirstBackOff{1000};
  static constexpr std::chrono::milliseconds kLongestBackOff{30000};

  // The key the failures of `account` from `address` are counted under.
  static QString Key(const QString& account, const QString& address) {
    return account + QChar('@') + address;
  }

  // False while the key is in its back-off.
  bool MayCheck(const QString& key, Clock::time_point now = Clock::now()) {
    return BackOffLeft(key, now) <= Clock::duration::zero();
  }
  // What is left of the key's back-off (zero or less when there is none): the
  // caller waits that long before it checks.
  Clock::duration BackOffLeft(const QString& key, Clock::time_point now = Clock::now());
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
