// The exchange file the local engine writes: any content reads, and a file it
// names (result page, suggestion lists) is only ever a regular file inside the
// engine folder, whatever links and names the engine folder holds.
#include <QDir>
#include <QFile>

#include "checking/EngineFiles.h"
#include "checking/LocalEngineRun.h"
#include "startup/AppState.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

namespace {

QString engineFolder;
QString outsideFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // An engine folder as the engine leaves it, with a way out planted: a link
  // to a file outside and a link to the folder above.
  engineFolder = fuzz::FreshFolder("Lexomir");
  const QString outside = fuzz::FreshFolder("outside");
  outsideFile = outside + "/secret.txt";
  fuzz::WriteBytes(outsideFile, "secret");
  QDir().mkpath(engineFolder + "/data");
  fuzz::WriteBytes(engineFolder + "/tmp1.htm", "<p>page</p>");
  fuzz::WriteBytes(engineFolder + "/data/col.txt", "a,b");
  QFile::link(outsideFile, engineFolder + "/out.htm");
  QFile::link(fuzz::ScratchFolder(), engineFolder + "/up");
  App().env.EngineFolder = engineFolder + "/";
  App().env.EngineSettingsFile = engineFolder + "/registry.set";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes(App().env.EngineSettingsFile, fuzz::InputBytes(data, size));
  const QString inside = QDir(engineFolder).canonicalPath() + "/";
  for (const char* key : {"htm4chk", "col_suggestion", "collocationListHtm", "findMistake",
                          "errcode", "sentence", "synChk"}) {
    const QString named = ReadExchangeKey(key);
    const std::optional<QString> file = ResolveEngineFile(App().env.EngineFolder, named);
    if (!file) continue;
    fuzz::Check(file->startsWith(inside), "a named file is inside the engine folder");
    fuzz::Check(QFileInfo(*file).isFile() && !QFileInfo(*file).isSymLink(),
                "a named file is a regular file");
    fuzz::Check(*file != outsideFile, "the file outside is never reached");
  }
  return 0;
}
