#include "startup/SingleInstance.h"

#include "platform/Files.h"

namespace vm {

bool SingleInstance::Acquire(const QString& baseFolder) {
  auto lock = std::make_unique<QLockFile>(JoinPath(baseFolder, QStringLiteral("velmora.lock")));
  // A running instance holds the lock however long it runs; only a lock whose
  // program has ended counts as stale.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  return true;
}

}  // namespace vm
