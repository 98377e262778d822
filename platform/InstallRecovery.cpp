#include "platform/InstallRecovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "platform/FolderAt.h"
#include "platform/PackageTrailer.h"

namespace vm {
namespace {

// A work folder's whole name as an install makes it (R the random part):
// the staging folder ".update-R", its backup ".update-replaced-R", and
// beside the staging folder its unpacking "..update-R.unpack-R" and that
// one's backup "..update-R.replaced-R". A learner's ".update-notes" is none.
bool isWorkName(const QString& name) {
  static const QRegularExpression workName(
      QStringLiteral("^(%1(replaced-)?%2|\\.%1%2\\.(unpack|replaced)-%2)$")
          .arg(QRegularExpression::escape(kInstallWorkPrefix), kOwnRandomPartPattern));
  return workName.match(name).hasMatch();
}

// The last bytes of a package the updater made whole: its signature
// trailer's marker. A file of that name without it is not the updater's.
bool endsWithPackageMarker(int fd, const struct stat& st) {
  const qsizetype size = sizeof(kPackageMarker) - 1;
  if (st.st_size < kPackageTrailerBytes) return false;
  char tail[sizeof(kPackageMarker) - 1];
  return ::pread(fd, tail, size, st.st_size - size) == size &&
         std::memcmp(tail, kPackageMarker, size) == 0;
}

QStringList workFolderNames(const QString& folder) {
  const QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  QStringList work;
  for (const QString& name : names)
    if (isWorkName(name)) work << name;
  return work;
}

// Folders of installs that ended without finishing: nothing names them any
// more once the journal is gone (or was never written). Removed from the
// folder's descriptor, never through a link.
int removeStaleWorkFolders(const FolderAt& folder, const QStringList& names) {
  int removed = 0;
  for (const QString& name : names)
    if (RemoveTreeIn(folder, name)) ++removed;
  return removed;
}

}  // namespace

int RemoveKilledDownloads(const QString& baseFolder) {
  const FolderAt base = FolderAt::Open(baseFolder);
  if (!base.IsOwnedAndPrivate()) return 0;
  static const QRegularExpression runSuffix(QStringLiteral("^\\.") + kOwnRandomPartPattern +
                                            QStringLiteral("$"));
  int removed = 0;
  const QStringList names = QDir(baseFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    // A run's own package file, or a package kept under the download's own
    // name, which only a whole signed package is taken for.
    const bool kept = kUpdatePackageNames.contains(name);
    const bool run = std::any_of(
        kUpdatePackageNames.begin(), kUpdatePackageNames.end(), [&name](const QString& known) {
          return name.startsWith(known) && runSuffix.match(name.mid(known.size())).hasMatch();
        });
    if (!kept && !run) continue;
    const QByteArray leaf = QFile::encodeName(name);
    const int fd =
        ::openat(base.Fd(), leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A package a running update holds is locked by it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (run || endsWithPackageMarker(fd, st)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlinkat(base.Fd(), leaf.constData(), 0) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

bool IsInstallWorkPath(const QString& path) {
  QString folder = path;
  while (folder.endsWith('/')) folder.chop(1);
  return isWorkName(folder.section('/', -1));
}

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
  const FolderAt opened = FolderAt::Open(folder);
  if (!opened.IsOwnedAndPrivate()) {
    // The updater installs only into a folder of the user's own that no one
    // else may write in; what stands in any other was not left by it.
    recovery.untrusted = true;
    if (QFileInfo::exists(JoinPath(folder, kFolderJournalName)) ||
        QFileInfo(JoinPath(folder, kFolderJournalName)).isSymLink() ||
        !workFolderNames(folder).isEmpty())
      recovery.left = folder + " is not a folder of the user's own that only the user may change";
    return recovery;
  }
  InstallFolderLock lock;
  if (!lock.TryLock(folder)) {
    recovery.busy = true;
    return recovery;
  }
  recovery.journal = FolderMerge::CompleteJournal(folder, &recovery.left);
  // A journal that was not used or not completed keeps the folders it names.
  if (recovery.journal == JournalOutcome::Failed || recovery.journal == JournalOutcome::Unusable)
    return recovery;
  recovery.left.clear();
  recovery.leftoversRemoved = removeStaleWorkFolders(opened, workFolderNames(folder)) +
                              RemoveStrayWriteFiles(folder, {kFolderJournalName});
  return recovery;
}

}  // namespace vm
