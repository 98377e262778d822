#include "tests/support/LearnerFolders.h"

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "tests/support/UserDatabase.h"

namespace vm::test {

bool PrepareLearnerFolders(const QString& base, const LearnerFolderParts& parts) {
  Environment& env = App().env;
  env.BaseFolder = base;
  const QString data = JoinPath(base, "velmora");
  if (!EnsurePrivateFolder(data)) return false;
  if (parts.setupFile) env.SetupFilePath = JoinPath(data, "setup.set");
  if (parts.engineFolder) {
    env.EngineFolder = JoinPath(base, "Lexomir") + "/";
    env.EngineSettingsFile = env.EngineFolder + "registry.set";
    if (!EnsurePrivateFolder(env.EngineFolder)) return false;
    RewriteEngineSettings("RESET");
    if (!FileExists(env.EngineSettingsFile)) return false;
  }
  if (parts.database) {
    env.UserDbConnectString = JoinPath(data, "Velmora.mdb");
    if (!CreateUserDatabase(env.UserDbConnectString)) return false;
  }
  return true;
}

}  // namespace vm::test
