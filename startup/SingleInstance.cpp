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

QString SingleInstance::UserLockFolder() {
  // The runtime folder counts when nobody else can write into it.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && FolderExists(runtime) && IsOwnedAndPrivate(runtime)) return runtime;
  const QString config = UserConfigFolder();
  return IsOwnedAndPrivate(config) ? config : QString();
}

bool SingleInstance::Acquire(const QString& baseFolder) {
  std::unique_ptr<QLockFile> userLock;
  const QString userFolder = UserLockFolder();
  // Without a private folder of the user there is only the base-folder lock.
  if (!userFolder.isEmpty()) {
    userLock = takeLock(JoinPath(userFolder, kUserLockName));
    if (!userLock) return false;
  }
  std::unique_ptr<QLockFile> baseLock = takeLock(JoinPath(baseFolder, kBaseLockName));
  if (!baseLock) return false;
  userLock_ = std::move(userLock);
  baseLock_ = std::move(baseLock);
  return true;
}

}  // namespace vm
