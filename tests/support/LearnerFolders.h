#pragma once
#include <QString>

namespace vm::test {

// What PrepareLearnerFolders lays out in the base folder besides the data
// folder velmora/.
struct LearnerFolderParts {
  bool database = true;      // an empty velmora/Velmora.mdb (UserDbConnectString)
  bool setupFile = true;     // SetupFilePath = velmora/setup.set (not written)
  bool engineFolder = true;  // Lexomir/ (EngineFolder) with a fresh exchange file
                             // registry.set (EngineSettingsFile)
};

// The learner's folders under `base` as the installed program lays them out,
// entered in App().env: BaseFolder = base, the private data folder velmora/,
// and the parts asked for. False when a folder, the exchange file or the
// database cannot be made.
bool PrepareLearnerFolders(const QString& base, const LearnerFolderParts& parts = {});

}  // namespace vm::test
