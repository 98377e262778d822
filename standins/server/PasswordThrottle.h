#pragma once
#include <QString>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace vm::standin {

// Slows down password guessing per account and client address: after a few
// failures in a row from one address, each further wrong password of that
// account from there is answered only once a back-off has passed, and the
// back-off doubles with each further failure. A right password ends it. The
// back-off delays wrong answers only, never a check nor a right answer: every
// local process, the program included, comes from 127.0.0.1, and a guesser
// there must not hold the owner's own login in its back-off. A guesser that
// waits for its answers is slowed all the same, and one that does not is
// bounded by the checks the server runs at once (CheckPagePassword).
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
  // What is left of the key's back-off (zero or less when there is none).
  Clock::duration BackOffLeft(const QString& key, Clock::time_point now = Clock::now());
  // Counts a failure; the end of the back-off it starts (`now` when none).
  Clock::time_point RecordFailure(const QString& account, Clock::time_point now = Clock::now());
  void RecordSuccess(const QString& account);

  // Holds a wrong answer until `end`, or until holds are cut short (the
  // server stops: its serving threads must end).
  void HoldUntil(Clock::time_point end);
  void CutHoldsShort();
  void AllowHolds();

 private:
  struct Failures {
    int inARow = 0;
    Clock::time_point until{};
  };
  std::mutex lock_;
  std::map<QString, Failures> accounts_;
  std::condition_variable holdsCut_;
  bool cutHoldsShort_ = false;
};

}  // namespace vm::standin
