/*
 * Starts an upload-only synchronisation run and holds the caller until the shared UploadDone flag
 * is set.
 */
#include "essay/EssayUploadRun.h"

#include "account/SyncRun.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"

namespace vm {

void RunUploadAndWait(const SyncProgressCall& syncProgress, UploadCaller caller) {
  AppState& app = App();
  const bool ownRun = caller == UploadCaller::EssayList;
  if (ownRun) app.account.SyncPno = app.account.UserPno;
  // Cleared before the start: a run that ends at once sets it during the call, and clearing it
  // later would make the wait endless.
  app.wait.UploadDone = false;
  const QString mode = QStringLiteral("UPLOAD");
  if (syncProgress) {
    syncProgress(mode);
  } else {
    SyncProgress(mode);
  }
  WaitUntil([] { return App().wait.UploadDone; });
  if (ownRun) ReadWriteSetFile(app.env.SetupFilePath, "W", "NeedSync", "N");
}

}  // namespace vm
