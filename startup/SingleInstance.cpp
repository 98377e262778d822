#include "startup/SingleInstance.h"

#include "platform/Files.h"

namespace vm {
namespace {

const QString kBaseLockName = QStringLiteral("velmora.lock");
// Its own name, so that the two locks stay apart when TMP is the runtime folder.
const QString kUserLockName = QStringLiteral("velmora-user.lock");

// A lock held while its program runs, however long that is; only a lock whose
// program has ended counts as stale and is taken over. Null when it is held.
std::unique_ptr<QLockFile> takeLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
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
  std::vector<std::unique_ptr<QLockFile>> userLocks;
  // Without a private folder of the user there is only the base-folder lock.
  for (const QString& folder : UserLockFolders()) {
    std::unique_ptr<QLockFile> lock = takeLock(JoinPath(folder, kUserLockName));
    if (!lock) return false;
    userLocks.push_back(std::move(lock));
  }
  std::unique_ptr<QLockFile> baseLock = takeLock(JoinPath(baseFolder, kBaseLockName));
  if (!baseLock) return false;
  userLocks_ = std::move(userLocks);
  baseLock_ = std::move(baseLock);
  return true;
}

}  // namespace vm
