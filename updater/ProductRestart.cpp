/*
 * Picks the product's program in the install folder and passes it to a start function supplied by
 * the caller.
 */
#include "updater/ProductRestart.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/Files.h"

namespace vm {
namespace {

bool isOwnProgram(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) && IsOwnedAndPrivate(path);
}

}  // namespace

QString ProductProgramToRestart(const QString& installFolder) {
  for (const QString& name : {QStringLiteral("velmoracloud"), QStringLiteral("velmora")}) {
    const QString program = JoinPath(installFolder, name);
    // The first name present decides: a `velmoracloud` that fails isOwnProgram gives an empty
    // result, without trying `velmora`.
    if (FileExists(program)) return isOwnProgram(program) ? program : QString();
  }
  return {};
}

bool RestartProduct(const QString& installFolder, const ProductStarter& start) {
  const QString program = ProductProgramToRestart(installFolder);
  // Calling an empty std::function throws, so `start` is tested first.
  return !program.isEmpty() && start && start(program, {});
}

}  // namespace vm
