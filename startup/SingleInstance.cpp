#include "startup/SingleInstance.h"

#include <QSysInfo>

#include "platform/Files.h"
#include "startup/FolderNotices.h"

namespace vm {
namespace {

const QString kBaseLockName = QStringLiteral("velmora.lock");
// Its own name, so that the two locks stay apart when TMP is the runtime folder.
const QString kUserLockName = QStringLiteral("velmora-user.lock");

// A lock held while its program runs, however long that is; only a lock whose
// program has ended counts as stale and is taken over. Null when it is not
// taken; `refusal` then says why, unless a program of the user on this
// machine holds it.
std::unique_ptr<QLockFile> takeLock(const QString& path, QString& refusal) {
  // A lock file is the user's own or nobody's: what another user left there
  // is moved aside before it can stop this start.
  if (EntryExists(path) && !IsOwnPlainFile(path)) {
    const QString aside = SetAside(path);
    if (aside.isEmpty()) {
      refusal = path + QStringLiteral("：不是您的檔案，也無法移開");
      return nullptr;
    }
    NoteEntriesSetAside({{path, aside}});
  }
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) return lock;
  qint64 pid = 0;
  QString host, program;
  if (lock->error() != QLockFile::LockFailedError) {
    refusal = path + QStringLiteral("：無法建立（") +
              (lock->error() == QLockFile::PermissionError ? QStringLiteral("沒有權限")
                                                           : QStringLiteral("檔案系統錯誤")) +
              QStringLiteral("）");
  } else if (!lock->getLockInfo(&pid, &host, &program)) {
    refusal = path + QStringLiteral("：內容無法辨識");
  } else if (host != QSysInfo::machineHostName()) {
    // Whether that program still runs cannot be seen from here.
    refusal = path + QStringLiteral("：由另一部電腦 %1 上的程式（程序 %2）持有").arg(host).arg(pid);
  }
  return nullptr;
}

}  // namespace

QStringList SingleInstance::UserLockFolders() {
  QStringList folders;
  // The configuration folder is the same at every start, with a runtime
  // folder or without; the runtime folder counts when nobody else can write
  // into it.
  const QString config = UserConfigFolder();
  if (IsOwnedAndPrivate(config)) folders << config;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && FolderExists(runtime) && IsOwnedAndPrivate(runtime) &&
      !folders.contains(runtime))
    folders << runtime;
  return folders;
}

bool SingleInstance::Acquire(const QString& baseFolder) {
  refusal_.clear();
  std::vector<std::unique_ptr<QLockFile>> userLocks;
  // Without a private folder of the user there is only the base-folder lock.
  for (const QString& folder : UserLockFolders()) {
    std::unique_ptr<QLockFile> lock = takeLock(JoinPath(folder, kUserLockName), refusal_);
    if (!lock) return false;
    userLocks.push_back(std::move(lock));
  }
  std::unique_ptr<QLockFile> baseLock = takeLock(JoinPath(baseFolder, kBaseLockName), refusal_);
  if (!baseLock) return false;
  userLocks_ = std::move(userLocks);
  baseLock_ = std::move(baseLock);
  return true;
}

}  // namespace vm
