#include "standins/server/AccountPasswords.h"

#include <chrono>
#include <functional>
#include <semaphore>

#include "standins/server/PasswordHash.h"

namespace vm::standin {
namespace {

// A hash takes 64 MB for its time (what makes guessing dear): 32 at once
// took the server past a gigabyte.
constexpr std::ptrdiff_t kHashesAtOnce = 3;
// The program gives a request 30 seconds.
constexpr auto kHashTurnWait = std::chrono::seconds(20);
// Password checks under way at once, all accounts together: waiting for a
// hash turn, hashing, or holding a wrong answer for its back-off. Each holds
// a serving thread, so past this many a check is answered busy at once and
// the other threads stay free for everyone else (300 checks at once once held
// them all). A guesser that leaves before its answer still holds its place
// for the back-off, so this also bounds its guesses.
constexpr std::ptrdiff_t kChecksAtOnce = 32;

std::counting_semaphore<kHashesAtOnce> hashTurns(kHashesAtOnce);
std::counting_semaphore<kChecksAtOnce> checkPlaces(kChecksAtOnce);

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
  if (!checkPlaces.try_acquire()) return PasswordCheck::Busy;
  const QString key = PasswordThrottle::Key(pno, context.clientAddress);
  bool matches = false;
  bool checked = false;
  context.RunUnlocked([&] {
    checked = hashInTurn([&] { matches = PasswordMatches(*hash, password); });
    if (checked && !matches) context.throttle.HoldUntil(context.throttle.RecordFailure(key));
  });
  checkPlaces.release();
  if (!checked) return PasswordCheck::Busy;
  if (!matches) return PasswordCheck::WrongPassword;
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
