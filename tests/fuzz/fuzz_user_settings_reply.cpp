// The server's copy of the learner's settings: any reply writes only the nine
// settings keys into setup.set, and nothing else into the data folder.
#include <QFile>
#include <QSet>

#include "platform/Cp950.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SetFileLines.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The password key store of this run: the fuzz process's own.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzz::ScratchFolder() + "/config"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QSet<QString> settingsKeys = {"alwaysOnTop",   "autoCleanHistory", "autoKeyinPw",
                                             "eduBackground", "feedbackErrData",  "FontSize",
                                             "Pno",           "transformValue",   "userPW"};
  const QString folder = fuzz::FreshFolder("velmora");
  App().env.SetupFilePath = folder + "/setup.set";

  RestoreUserSettings(FromCp950(fuzz::InputBytes(data, size)));

  for (const QString& line : ReadSetFileLines(App().env.SetupFilePath)) {
    const QString key = line.left(line.indexOf('='));
    fuzz::Check(line.contains('=') && settingsKeys.contains(key), "only settings keys are written");
  }
  const QStringList tree = fuzz::TreeOf(folder);
  fuzz::Check(tree.isEmpty() || tree == QStringList{"setup.set file"},
              "nothing but setup.set is written");
  return 0;
}
