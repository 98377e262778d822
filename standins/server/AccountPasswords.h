#pragma once
#include <QString>

#include "standins/server/AccountStore.h"
#include "standins/server/PageContext.h"

namespace vm::standin {

// Checks a password for a page. The stored hash is read under the server's
// lock; the hash itself (tens of milliseconds by design) runs with the lock
// released. An account in its back-off after repeated failures answers
// WrongPassword without being checked.
PasswordCheck CheckPagePassword(PageContext& context, const QString& pno, const QString& password);

// Sets a password, hashing it with the lock released.
bool SetPagePassword(PageContext& context, const QString& pno, const QString& password);

}  // namespace vm::standin
