#include "platform/InstallRecovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/Files.h"

namespace vm {
namespace {

// Folders of installs that ended without finishing: nothing names them any
// more once the journal is gone (or was never written).
int removeStaleWorkFolders(const QString& folder) {
  int removed = 0;
  const QStringList names =
      QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (!name.startsWith(kInstallWorkPrefix) && !name.startsWith("." + kInstallWorkPrefix))
      continue;
    if (QDir(JoinPath(folder, name)).removeRecursively()) ++removed;
  }
  return removed;
}

}  // namespace

InstallFolderLock::~InstallFolderLock() { Unlock(); }

void InstallFolderLock::Unlock() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool InstallFolderLock::TryLock(const QString& folder) {
  if (fd_ >= 0) return true;
  const int fd = ::open(QFile::encodeName(folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

InstallRecovery RecoverInstallFolder(const QString& folder) {
  InstallRecovery recovery;
  if (!FolderExists(folder)) return recovery;
  InstallFolderLock lock;
  if (!lock.TryLock(folder)) {
    recovery.busy = true;
    return recovery;
  }
  recovery.journal = FolderMerge::CompleteJournal(folder);
  // A journal that could not be completed keeps the folders it names.
  if (recovery.journal == JournalOutcome::Failed) return recovery;
  recovery.leftoversRemoved = removeStaleWorkFolders(folder) + RemoveStrayWriteFiles(folder);
  return recovery;
}

}  // namespace vm
