#include "updater/RunPackage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/Files.h"

namespace vm {

RunPackage::RunPackage(const QString& downloadFile) {
  if (downloadFile.isEmpty()) return;
  QByteArray pattern = QFile::encodeName(downloadFile + QLatin1Char('.') + kOwnRandomPart);
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return;
  path_ = QFile::decodeName(pattern);
  ::flock(fd_, LOCK_EX);
}

RunPackage::~RunPackage() {
  if (fd_ >= 0) ::close(fd_);
}

qint64 RunPackage::Size() const {
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? st.st_size : -1;
}

void RunPackage::Remove() {
  if (!path_.isEmpty()) ::unlink(QFile::encodeName(path_).constData());
  path_.clear();
}

void RunPackage::KeepAs(const QString& name) {
  if (path_.isEmpty()) return;
  ::rename(QFile::encodeName(path_).constData(), QFile::encodeName(name).constData());
  path_.clear();
}

}  // namespace vm
