#pragma once
#include <sys/stat.h>

#include <QString>
#include <optional>

namespace vm {

// An open folder, closed with the object. Paths inside it are reached from
// this descriptor one component at a time and never through a symbolic link,
// so a link planted in or under it cannot lead a change outside.
class FolderAt {
 public:
  FolderAt() = default;
  explicit FolderAt(int fd) : fd_(fd) {}
  ~FolderAt();
  FolderAt(FolderAt&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderAt& operator=(FolderAt&& other) noexcept;
  FolderAt(const FolderAt&) = delete;
  FolderAt& operator=(const FolderAt&) = delete;

  // The folder at `path`, a path the caller has chosen (the program folder,
  // the base folder held open): links on it are followed, once, here.
  static FolderAt Open(const QString& path);
  // The entry `name` directly inside `parent`, a real folder, not a link.
  static FolderAt OpenIn(const FolderAt& parent, const QString& name);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The folder's own status; empty when it is not open.
  std::optional<struct stat> Status() const;
  // True when the folder belongs to the user and no one else may write in it.
  bool IsOwnedAndPrivate() const;

  // The folder that holds `relative` ("/"-separated, inside this folder),
  // each folder on the way a real folder; missing ones are made (mode 0700)
  // when `make`. Not open when a component is a link, a file or missing.
  FolderAt ParentOf(const QString& relative, bool make = false) const;
  // The status of the entry at `relative` itself (a link is not followed);
  // empty when it or the way to it is not there.
  std::optional<struct stat> EntryStatus(const QString& relative) const;

 private:
  int fd_ = -1;
};

// The last component of a "/"-separated path.
QString LeafName(const QString& relative);

// Moves the entry at `relative` under `from` to the same place under `to`
// (renameat), never through a link; folders on the way under `to` are made
// when `makeWay`.
bool RenameBetween(const FolderAt& from, const FolderAt& to, const QString& relative, bool makeWay);

// Removes the entry `name` of `parent` and, for a real folder, all it holds,
// never following a link (a link is removed itself). True when it is gone.
bool RemoveTreeIn(const FolderAt& parent, const QString& name);

// RemoveTreeIn for a path whose folder is trusted (a folder this process made).
bool RemoveTree(const QString& path);

}  // namespace vm
