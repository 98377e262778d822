#pragma once
#include <QString>

#include "standins/server/AccountStore.h"
#include "standins/server/PageContext.h"

namespace vm::standin {

// Checks a password for a page. The stored hash is read under the server's
// lock; the hash itself (tens of milliseconds by design) runs with the lock
// released. A right password is accepted at once; after repeated failures of
// the account from the client's address a wrong one is answered once the
// back-off has passed (PasswordThrottle), also released. A passed check is
// noted for the import of the account's records (RecentLogins). Each hash
// takes tens of megabytes while it runs, so only a few run at once; the
// others wait their turn, and one that finds none well within the program's
// request time-out is Busy. Only a few dozen checks are under way at once,
// each in a serving thread: past them a check is Busy at once.
PasswordCheck CheckPagePassword(PageContext& context, const QString& pno, const QString& password);

// Sets a password, hashing it with the lock released and in its turn; false
// also when no turn came in time.
bool SetPagePassword(PageContext& context, const QString& pno, const QString& password);

}  // namespace vm::standin
