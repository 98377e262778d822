#pragma once
#include <QString>
#include <vector>

namespace vm {

// Changes a folder all or nothing: files are taken away or brought in by
// renames on one file system, every step is written down, and until Commit
// each step can be undone. What a step replaces or takes away waits in a
// private backup folder (made on first need from `backupPattern`, a path
// ending in "XXXXXX" on the target's file system). An object that is
// destroyed without Commit undoes everything it did, so a failure at any
// step leaves the target exactly as it was.
class FolderMerge {
 public:
  FolderMerge(QString target, QString backupPattern);
  ~FolderMerge();
  FolderMerge(const FolderMerge&) = delete;
  FolderMerge& operator=(const FolderMerge&) = delete;

  // Moves every entry of `staged` to the same place in the target: a folder
  // that the target lacks moves whole, one that it has is merged into, and a
  // file or link replaces what stands at its place. A folder where a file
  // goes, a file or link where a folder goes, or a failing rename undoes
  // every step of this object and answers false.
  bool MoveIn(const QString& staged);
  // Takes the file or link at `relative` (inside the target) away; false,
  // changing nothing, when there is none or it cannot be moved.
  bool TakeAway(const QString& relative);
  // Removes the folder at `relative` when it is empty (and a real folder).
  bool RemoveEmptyFolder(const QString& relative);

  // Keeps the changes and deletes what was replaced.
  void Commit();
  // Undoes every step, newest first.
  void RollBack();

  QString Error() const { return error_; }

 private:
  enum class StepKind { MovedIn, MovedAside, RemovedFolder };
  struct Step {
    StepKind kind;
    QString place;  // the path in the target
    QString other;  // where the entry came from (MovedIn), where it waits (MovedAside)
    unsigned mode = 0;
  };

  bool mergeFolder(const QString& staged, const QString& relative);
  bool moveAside(const QString& place, const QString& relative);
  bool fail(const QString& error);

  QString target_;
  QString backupPattern_;
  QString backup_;
  std::vector<Step> steps_;
  QString error_;
};

}  // namespace vm
