#include "standins/server/AccountPasswords.h"

#include <thread>

#include "standins/server/PasswordHash.h"

namespace vm::standin {

PasswordCheck CheckPagePassword(PageContext& context, const QString& pno,
                                const QString& password) {
  const std::optional<QString> hash = context.Accounts().PasswordHashOf(pno);
  if (!hash) return PasswordCheck::NotFound;
  if (hash->isEmpty()) return PasswordCheck::NotSet;
  const QString key = PasswordThrottle::Key(pno, context.clientAddress);
  bool matches = false;
  context.RunUnlocked([&] {
    const auto backOff = context.throttle.BackOffLeft(key);
    if (backOff > PasswordThrottle::Clock::duration::zero()) std::this_thread::sleep_for(backOff);
    matches = PasswordMatches(*hash, password);
  });
  if (!matches) {
    context.throttle.RecordFailure(key);
    return PasswordCheck::WrongPassword;
  }
  context.throttle.RecordSuccess(key);
  context.recentLogins.Record(pno, context.Now());
  return PasswordCheck::Ok;
}

bool SetPagePassword(PageContext& context, const QString& pno, const QString& password) {
  QString hash;
  context.RunUnlocked([&] { hash = HashPassword(password); });
  return context.Accounts().StorePasswordHash(pno, hash);
}

}  // namespace vm::standin
