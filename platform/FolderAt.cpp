/*
 * Reaches files and folders through open descriptors, so a folder renamed or swapped during the
 * work cannot redirect it. Open follows links once; from there ParentOf walks down a relative path
 * through OpenIn, one component at a time, and hands back the folder holding the last one. Status
 * checks, renames and removals then act on that single leaf name with the *at system calls.
 */
#include "platform/FolderAt.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <vector>

namespace vm {
namespace {

// O_NOFOLLOW guards only the last component of a path, which is why names are opened singly.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray encoded(const QString& name) { return QFile::encodeName(name); }

int openIn(int parent, const QString& name) {
  if (parent < 0 || name.isEmpty()) return -1;
  return ::openat(parent, encoded(name).constData(), kFolderFlags);
}

// The names in an open folder (without "." and "..").
std::vector<QByteArray> entryNames(int fd) {
  std::vector<QByteArray> names;
  // closedir closes the descriptor it was given, so a duplicate is handed over and the caller's
  // stays open.
  const int listed = ::dup(fd);
  if (listed < 0) return names;
  DIR* dir = ::fdopendir(listed);
  if (!dir) {
    ::close(listed);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Works depth first, since a folder can be unlinked only once it is empty. An entry already gone
// counts as removed.
bool removeTreeAt(int parent, const QByteArray& name) {
  struct stat st {};
  if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(parent, name.constData(), 0) == 0;
  const int fd = ::openat(parent, name.constData(), kFolderFlags);
  if (fd < 0) return false;
  // A folder without write permission of its owner is opened up to be emptied.
  if ((st.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
  bool emptied = true;
  // The recursive call stands left of &&, so the remaining entries are still removed after one
  // fails.
  for (const QByteArray& inside : entryNames(fd)) emptied = removeTreeAt(fd, inside) && emptied;
  ::close(fd);
  return emptied && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

}  // namespace

FolderAt::~FolderAt() {
  if (fd_ >= 0) ::close(fd_);
}

FolderAt& FolderAt::operator=(FolderAt&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderAt FolderAt::Open(const QString& path) {
  QByteArray name = encoded(path);
  while (name.size() > 1 && name.endsWith('/')) name.chop(1);
  return FolderAt(name.isEmpty() ? -1
                                 : ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FolderAt FolderAt::OpenIn(const FolderAt& parent, const QString& name) {
  if (name.contains('/') || name == QLatin1String(".") || name == QLatin1String(".."))
    return FolderAt();
  return FolderAt(openIn(parent.fd_, name));
}

std::optional<struct stat> FolderAt::Status() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return st;
}

bool FolderAt::IsOwnedAndPrivate() const {
  const auto st = Status();
  return st && st->st_uid == ::geteuid() && (st->st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// For "a/b/c" this opens "a", then "b", and returns "b"; for plain "c" it returns a duplicate of
// this folder.
FolderAt FolderAt::ParentOf(const QString& relative, bool make) const {
  if (fd_ < 0) return FolderAt();
  FolderAt folder(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
  const QStringList parts = relative.split('/');
  for (qsizetype i = 0; i + 1 < parts.size() && folder.IsOpen(); ++i) {
    // The result is ignored because the folder often exists already; OpenIn decides whether the
    // entry is usable.
    if (make) ::mkdirat(folder.fd_, encoded(parts[i]).constData(), 0700);
    folder = OpenIn(folder, parts[i]);
  }
  return folder;
}

std::optional<struct stat> FolderAt::EntryStatus(const QString& relative) const {
  const FolderAt parent = ParentOf(relative);
  struct stat st {};
  if (!parent.IsOpen() ||
      ::fstatat(parent.fd_, encoded(LeafName(relative)).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return st;
}

QString LeafName(const QString& relative) { return relative.section('/', -1); }

// An existing file at the destination is replaced, which undoing a replacement in FolderMerge
// relies on.
bool RenameBetween(const FolderAt& from, const FolderAt& to, const QString& relative,
                   bool makeWay) {
  const FolderAt source = from.ParentOf(relative);
  const FolderAt place = to.ParentOf(relative, makeWay);
  const QByteArray leaf = encoded(LeafName(relative));
  return source.IsOpen() && place.IsOpen() &&
         ::renameat(source.Fd(), leaf.constData(), place.Fd(), leaf.constData()) == 0;
}

bool RemoveTreeIn(const FolderAt& parent, const QString& name) {
  if (!parent.IsOpen() || name.isEmpty() || name.contains('/')) return false;
  return removeTreeAt(parent.Fd(), encoded(name));
}

// An empty path or one ending in "/" yields an empty file name, so RemoveTreeIn refuses it.
bool RemoveTree(const QString& path) {
  const QFileInfo info(path);
  return RemoveTreeIn(FolderAt::Open(info.absolutePath()), info.fileName());
}

}  // namespace vm
