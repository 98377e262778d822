#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "standins/server/AccountStore.h"
#include "standins/server/PasswordThrottle.h"
#include "standins/server/ServerSettings.h"

namespace vm {
class Database;
}

namespace vm::standin {

// What every page handler may use. Handlers run one at a time (the server
// holds its state lock around each), so they use these without locking.
struct PageContext {
  Database& db;
  AccountStore& accounts;
  ServerSettings& settings;
  QString ownRoot;  // "http://127.0.0.1:<port>/"
  QString ownHost;  // "127.0.0.1:<port>", as a campus server is named
  PasswordThrottle& throttle;
  // Runs work that touches none of the above (the slow password hash) with
  // the state lock released, so other requests are served meanwhile.
  std::function<void(const std::function<void()>&)> runUnlocked;

  // The server's date and time (the fixed one a test set, else the clock).
  QDateTime Now() const {
    return settings.fixedNow.isValid() ? settings.fixedNow : QDateTime::currentDateTime();
  }
};

}  // namespace vm::standin
