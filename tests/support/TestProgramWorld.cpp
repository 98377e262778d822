#include "tests/support/TestProgramWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace vm::test {

namespace {

QString& machineTempFolder() {
  static QString folder = QDir::tempPath();
  return folder;
}

}  // namespace

QString MachineTempFolder() { return machineTempFolder(); }

TestProgramWorld::TestProgramWorld(const char* programPath)
    : dir_(machineTempFolder() + "/" + QFileInfo(QFile::decodeName(programPath)).fileName() +
           "-XXXXXX") {
  if (!dir_.isValid()) return;
  const QString home = dir_.filePath("home");
  const struct {
    const char* variable;
    QString folder;
  } folders[] = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_CACHE_HOME", home + "/.cache"},
      {"XDG_DATA_HOME", home + "/.local/share"},
      {"TMPDIR", dir_.filePath("tmp")},
  };
  for (const auto& f : folders) {
    QDir().mkpath(f.folder);
    setenv(f.variable, QFile::encodeName(f.folder).constData(), 1);
  }
}

}  // namespace vm::test
