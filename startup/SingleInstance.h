#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

namespace vm {

// One running Velmora per base folder: a lock file there, held for the life
// of the object. A lock left by a program that has ended is taken over.
class SingleInstance {
 public:
  // True when this is the only instance (the lock is now held); false when
  // another running instance holds it. Creates nothing when it answers false.
  bool Acquire(const QString& baseFolder);
  bool IsHeld() const { return lock_ && lock_->isLocked(); }

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace vm
