#include "checking/EngineFiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm {

std::optional<QString> ResolveEngineFile(const QString& engineFolder, const QString& named) {
  if (engineFolder.isEmpty() || named.trimmed().isEmpty()) return std::nullopt;
  // A NUL ends the name for the system but not for the text: Qt then hands the
  // whole name back unresolved, and the system would act on the part before
  // the NUL, wherever that leads.
  if (named.contains(QChar(0))) return std::nullopt;
  const QString folder = QFileInfo(engineFolder).canonicalFilePath();
  if (folder.isEmpty()) return std::nullopt;
  const QString real = QFileInfo(QDir(engineFolder).absoluteFilePath(named)).canonicalFilePath();
  if (real.isEmpty() || !real.startsWith(folder + QLatin1Char('/'))) return std::nullopt;
  struct stat info {};
  if (::lstat(QFile::encodeName(real).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return real;
}

}  // namespace vm
