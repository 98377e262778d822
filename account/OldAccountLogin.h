#pragma once
#include <QString>

namespace vm {

// The OK button of the old-account login: the server checks the older
// account and its password (CheckAccountPassword). The account typed is
// trimmed and freed of "-" (the request also removes its blanks); the
// password is trimmed. A refusal shows its message (1 no connection, 31
// unknown account, 32 wrong password; nothing for any other "ERR" word) and
// the dialog stays open for another try. On success SyncPno names the older
// account, cleaned, and the answer is true: the dialog closes.
bool CheckOldAccountLogin(const QString& typedAccount, const QString& typedPassword);

}  // namespace vm
