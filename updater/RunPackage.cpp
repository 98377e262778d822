#include "updater/RunPackage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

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

namespace {

bool copyAll(int from, int to, qint64 bytes) {
  QByteArray buffer(256 * 1024, Qt::Uninitialized);
  for (qint64 offset = 0; offset < bytes;) {
    const ssize_t n = ::pread(from, buffer.data(),
                              static_cast<size_t>(std::min<qint64>(buffer.size(), bytes - offset)),
                              static_cast<off_t>(offset));
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buffer.constData() + done, static_cast<size_t>(n - done),
                                 static_cast<off_t>(offset + done));
      if (w <= 0) return false;
      done += w;
    }
    offset += n;
  }
  return true;
}

// A file without a name beside the download, or else a memory file.
int namelessFile(const QString& besideFile) {
  const QByteArray folder = QFile::encodeName(QFileInfo(besideFile).absolutePath());
  const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || errno == ENOSPC || errno == EDQUOT) return fd;
  return ::memfd_create("velmora-package", MFD_CLOEXEC | MFD_ALLOW_SEALING);
}

}  // namespace

bool RunPackage::KeepPrivateCopy() {
  if (fd_ < 0 || path_.isEmpty()) return false;
  const qint64 bytes = Size();
  const int copy = namelessFile(path_);
  if (copy < 0) return false;
  if (bytes < 0 || !copyAll(fd_, copy, bytes)) {
    const int error = errno;
    ::close(copy);
    errno = error;
    return false;
  }
  // A memory file is sealed as well: not even a process that reaches it
  // through this one's descriptors may change it.
  ::fcntl(copy, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  // The download itself is no longer read: its name and its room on the
  // disk go at once.
  Remove();
  ::close(fd_);
  fd_ = copy;
  return true;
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
