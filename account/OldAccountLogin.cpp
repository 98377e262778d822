/*
 * Asks the server about a typed older account and, once it is accepted, puts the cleaned account
 * in SyncPno, which the download sends as "frompno". SyncPno changes only on success; a reply that
 * begins with neither "ERR" nor "OK" is refused without a message.
 */
#include "account/OldAccountLogin.h"

#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequests.h"
#include "startup/TextUtils.h"

namespace vm {

bool CheckOldAccountLogin(const QString& typedAccount, const QString& typedPassword) {
  QString account = TrimBlanks(typedAccount).remove(QLatin1Char('-'));
  const QString password = TrimBlanks(typedPassword);
  const QString reply = CheckAccountPassword(account, password);
  if (reply.left(3) == QLatin1String("ERR")) {
    if (reply == QLatin1String("ERR_CONNECT_FAILED")) {
      Prompts().MessageBox("1", 1, "OK", "1");
    } else if (reply == QLatin1String("ERR_NOTFOUND")) {
      Prompts().MessageBox("31", 1, "OK", "0");
    } else if (reply == QLatin1String("ERR_WRONG_PASSWORD")) {
      Prompts().MessageBox("32", 1, "OK", "0");
    }
    return false;
  }
  if (reply.left(2) != QLatin1String("OK")) return false;
  App().account.SyncPno = account;
  return true;
}

}  // namespace vm
