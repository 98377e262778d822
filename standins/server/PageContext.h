#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <mutex>

#include "standins/server/AccountStore.h"
#include "standins/server/PasswordThrottle.h"
#include "standins/server/RecentLogins.h"
#include "standins/server/ServerSettings.h"

namespace vm {
class Database;
}

namespace vm::standin {

// What every page handler may use. Pages run side by side on the server's
// threads: each has its own copy of the settings, and the data (one SQLite
// connection) is taken under the data lock on first use and held until the
// page has answered, so a page's statements and transactions never mix with
// another's. Pages that touch no data never wait for another's data work.
class PageContext {
 public:
  PageContext(Database& db, AccountStore& accounts, std::mutex& dataLock,
              ServerSettings settings, QString ownRoot, QString ownHost,
              PasswordThrottle& throttle, RecentLogins& recentLogins, QString clientAddress)
      : settings(std::move(settings)),
        ownRoot(std::move(ownRoot)),
        ownHost(std::move(ownHost)),
        clientAddress(std::move(clientAddress)),
        throttle(throttle),
        recentLogins(recentLogins),
        db_(db),
        accounts_(accounts),
        dataLock_(dataLock, std::defer_lock) {}

  Database& Db() {
    if (!dataLock_.owns_lock()) dataLock_.lock();
    return db_;
  }
  AccountStore& Accounts() {
    Db();
    return accounts_;
  }

  // Runs work that touches no data (the slow password hash) with the data
  // lock released, so other pages reach the data meanwhile.
  void RunUnlocked(const std::function<void()>& work) {
    const bool held = dataLock_.owns_lock();
    if (held) dataLock_.unlock();
    work();
    if (held) dataLock_.lock();
  }

  // The server's date and time (the fixed one a test set, else the clock).
  QDateTime Now() const {
    return settings.fixedNow.isValid() ? settings.fixedNow : QDateTime::currentDateTime();
  }

  const ServerSettings settings;  // as they were when the request came
  const QString ownRoot;          // "http://127.0.0.1:<port>/"
  const QString ownHost;          // "127.0.0.1:<port>", as a campus server is named
  const QString clientAddress;    // the address the request came from
  PasswordThrottle& throttle;
  RecentLogins& recentLogins;

 private:
  Database& db_;
  AccountStore& accounts_;
  std::unique_lock<std::mutex> dataLock_;
};

}  // namespace vm::standin
