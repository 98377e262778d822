/*
 * Both functions reuse one progress box, passing its detail line through the shared
 * MessageDetailText.
 */
#include "account/SyncProgressBox.h"

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {

void ShowSyncBox(const QString& id) {
  // Emptied before the box is shown, or an earlier detail would linger.
  App().wait.MessageDetailText.clear();
  Prompts().ProgressMsgBox(id, 0, "", "0");
  LetEventsRun();
}

void ShowSyncDetail(const QString& detail, bool always) {
  if (!always && !App().env.ShowDetailMessage) return;
  App().wait.MessageDetailText = detail;
  Prompts().ProgressMsgBox("3004", 0, "", "0");
}

}  // namespace vm
