#pragma once
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vm {

// One running Velmora per user and per base folder: a lock file in the user's
// configuration folder, taken at every start, another in the user's runtime
// folder ($XDG_RUNTIME_DIR) when that is private to the user, and one in the
// base folder, all held for the life of the object. Two starts of the same
// user meet in the configuration folder whether or not either had a runtime
// folder. The same user starting again with another TMP would
// otherwise run two instances over engines that are found and ended by name.
// A lock left by a program that has ended is taken over. A lock file that is
// not the user's own plain file (another user's, a link, a file with a second
// name) is set aside (SetAside) and the learner told (FolderNotices), so
// that nobody else can stop the learner's starts.
class SingleInstance {
 public:
  // True when this is the only instance (every lock is now held); false when
  // another running instance holds any, or a lock cannot be taken (then
  // Refusal() says why). Creates nothing in the base folder when it answers
  // false.
  bool Acquire(const QString& baseFolder);
  // Why the last Acquire could not take a lock, for the learner: the lock
  // file and what stands in the way. Empty when it succeeded or when another
  // Velmora of the user runs on this machine (that start ends silently).
  QString Refusal() const { return refusal_; }
  bool IsHeld() const { return baseLock_ && baseLock_->isLocked(); }
  // Lets every lock go (before this process runs another program in its place).
  void Release() {
    baseLock_.reset();
    userLocks_.clear();
  }

  // The folders of the per-user lock: the configuration folder, then the
  // runtime folder when it is private; only those private to the user.
  static QStringList UserLockFolders();

 private:
  std::vector<std::unique_ptr<QLockFile>> userLocks_;
  std::unique_ptr<QLockFile> baseLock_;
  QString refusal_;
};

}  // namespace vm
