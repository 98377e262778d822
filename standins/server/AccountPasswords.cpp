#include "standins/server/AccountPasswords.h"

#include <chrono>
#include <functional>
#include <semaphore>
#include <thread>

#include "standins/server/PasswordHash.h"

namespace vm::standin {
namespace {

// A hash takes 64 MB for its time (what makes guessing dear): 32 at once
// took the server past a gigabyte.
constexpr std::ptrdiff_t kHashesAtOnce = 3;
// The program gives a request 30 seconds.
constexpr auto kHashTurnWait = std::chrono::seconds(20);

std::counting_semaphore<kHashesAtOnce> hashTurns(kHashesAtOnce);

// Runs `hash` in its turn; false when no turn came in time.
bool hashInTurn(const std::function<void()>& hash) {
  if (!hashTurns.try_acquire_for(kHashTurnWait)) return false;
  hash();
  hashTurns.release();
  return true;
}

}  // namespace

PasswordCheck CheckPagePassword(PageContext& context, const QString& pno,
                                const QString& password) {
  const std::optional<QString> hash = context.Accounts().PasswordHashOf(pno);
  if (!hash) return PasswordCheck::NotFound;
  if (hash->isEmpty()) return PasswordCheck::NotSet;
  const QString key = PasswordThrottle::Key(pno, context.clientAddress);
  bool matches = false;
  bool checked = false;
  context.RunUnlocked([&] {
    const auto backOff = context.throttle.BackOffLeft(key);
    if (backOff > PasswordThrottle::Clock::duration::zero()) std::this_thread::sleep_for(backOff);
    checked = hashInTurn([&] { matches = PasswordMatches(*hash, password); });
  });
  if (!checked) return PasswordCheck::Busy;
  if (!matches) {
    context.throttle.RecordFailure(key);
    return PasswordCheck::WrongPassword;
  }
  context.throttle.RecordSuccess(key);
  context.recentLogins.Record(pno, context.clientAddress, context.Now());
  return PasswordCheck::Ok;
}

bool SetPagePassword(PageContext& context, const QString& pno, const QString& password) {
  QString hash;
  bool hashed = false;
  context.RunUnlocked([&] { hashed = hashInTurn([&] { hash = HashPassword(password); }); });
  return hashed && context.Accounts().StorePasswordHash(pno, hash);
}

}  // namespace vm::standin
