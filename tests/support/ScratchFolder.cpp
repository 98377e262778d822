#include "tests/support/ScratchFolder.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace vm::test {

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
  const char* old = std::getenv(name);
  hadOld_ = old != nullptr;
  if (old) old_ = old;
  setenv(name, value.constData(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_)
    setenv(name_, old_.constData(), 1);
  else
    unsetenv(name_);
}

namespace {

QByteArray privateFolder(const QTemporaryDir& dir) {
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return QFile::encodeName(dir.path());
}

}  // namespace

ScratchFolder::ScratchFolder()
    : tmp_("TMP", privateFolder(dir_)),
      runtimeVariable_("XDG_RUNTIME_DIR", privateFolder(runtime_)),
      configVariable_("XDG_CONFIG_HOME", privateFolder(config_)) {}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
  QMap<QString, QByteArray> snapshot;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    QByteArray entry = QByteArray::number(st.st_mode, 8) + ' ';
    if (S_ISLNK(st.st_mode))
      entry += QFile::encodeName(QFile::symLinkTarget(path));
    else if (S_ISREG(st.st_mode))
      entry += ReadFile(path);
    snapshot.insert(QDir(folder).relativeFilePath(path), entry);
  }
  return snapshot;
}

}  // namespace vm::test
