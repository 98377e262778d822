#include "account/AccountImport.h"

#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {

void RunAccountImport(const AccountImportSteps& steps) {
  if (Prompts().MessageBox("49", 2, "OK_CANCEL", "4") != QLatin1String("OK")) return;
  const double left = steps.parkSetup ? steps.parkSetup() : 0.0;
  App().wait.MessageBoxReply.clear();
  const QString answer =
      steps.runOldAccountLogin ? steps.runOldAccountLogin() : QStringLiteral("CANCEL");
  App().wait.MessageBoxReply = answer;
  if (steps.putBackSetup) steps.putBackSetup(left);
  if (answer == QLatin1String("OK") && steps.syncProgress) steps.syncProgress(QString());
}

}  // namespace vm
