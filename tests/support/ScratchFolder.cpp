#include "tests/support/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace vm::test {

ScratchFolder::ScratchFolder() {
  const char* old = std::getenv("TMP");
  hadTmp_ = old != nullptr;
  if (old) oldTmp_ = old;
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
  setenv("TMP", QFile::encodeName(dir_.path()).constData(), 1);
}

ScratchFolder::~ScratchFolder() {
  if (hadTmp_)
    setenv("TMP", oldTmp_.constData(), 1);
  else
    unsetenv("TMP");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vm::test
