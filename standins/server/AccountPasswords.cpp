#include "standins/server/AccountPasswords.h"

#include "standins/server/PasswordHash.h"

namespace vm::standin {

PasswordCheck CheckPagePassword(PageContext& context, const QString& pno,
                                const QString& password) {
  const std::optional<QString> hash = context.Accounts().PasswordHashOf(pno);
  if (!hash) return PasswordCheck::NotFound;
  if (hash->isEmpty()) return PasswordCheck::NotSet;
  if (!context.throttle.MayCheck(pno)) return PasswordCheck::WrongPassword;
  bool matches = false;
  context.RunUnlocked([&] { matches = PasswordMatches(*hash, password); });
  if (!matches) {
    context.throttle.RecordFailure(pno);
    return PasswordCheck::WrongPassword;
  }
  context.throttle.RecordSuccess(pno);
  return PasswordCheck::Ok;
}

bool SetPagePassword(PageContext& context, const QString& pno, const QString& password) {
  QString hash;
  context.RunUnlocked([&] { hash = HashPassword(password); });
  return context.Accounts().StorePasswordHash(pno, hash);
}

}  // namespace vm::standin
