#include "startup/UpdaterStart.h"

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"

namespace vm {

bool IsUpdaterCopyUsable() {
  const QString copy = UpdaterCopyPath();
  return FileExists(copy) && IsOwnedAndPrivate(copy) && IsOwnedAndPrivate(MakerFolder());
}

bool StartUpdater(const QString& modeWord, const ProgramStarter& start) {
  if (!IsUpdaterCopyUsable() || !start) return false;
  return start(UpdaterCopyPath(), {modeWord, App().env.UpdaterUrlRoot}).has_value();
}

}  // namespace vm
