#pragma once
#include <QString>
#include <functional>

namespace vm {

// What the import of an older account's records needs of the windows.
struct AccountImportSteps {
  // Moves the settings window off screen (Left -20000 twips) and answers
  // the Left to put back; puts it back.
  std::function<double()> parkSetup;
  std::function<void(double left)> putBackSetup;
  // Shows the old-account login modally and answers, once it has closed,
  // "OK" (SyncPno names the older account) or "CANCEL".
  std::function<QString()> runOldAccountLogin;
  // The synchronisation run (SyncProgress); the import passes the empty mode.
  std::function<void(const QString& mode)> syncProgress;
};

// The Import button of the settings window: message 49 asks first (any
// answer but "OK" ends here); the settings window steps aside while the
// old-account login runs; when the older account was accepted the
// synchronisation run imports its records and reports its own end. The
// login's answer is its own: message boxes the login shows for a refused
// try do not end it. MessageBoxReply holds the login's answer afterwards.
void RunAccountImport(const AccountImportSteps& steps);

}  // namespace vm
