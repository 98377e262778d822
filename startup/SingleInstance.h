#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

namespace vm {

// One running Velmora per user and per base folder: a lock file in the user's
// runtime folder ($XDG_RUNTIME_DIR when it is private to the user, else the
// user's configuration folder) and one in the base folder, both held for the
// life of the object. The same user starting again with another TMP would
// otherwise run two instances over engines that are found and ended by name.
// A lock left by a program that has ended is taken over.
class SingleInstance {
 public:
  // True when this is the only instance (both locks are now held); false when
  // another running instance holds either. Creates nothing in the base folder
  // when it answers false.
  bool Acquire(const QString& baseFolder);
  bool IsHeld() const { return baseLock_ && baseLock_->isLocked(); }

  // The folder of the per-user lock; empty when the user has none.
  static QString UserLockFolder();

 private:
  std::unique_ptr<QLockFile> userLock_;
  std::unique_ptr<QLockFile> baseLock_;
};

}  // namespace vm
