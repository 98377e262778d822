#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vm {
namespace {

QString envFolder(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? QString::fromLocal8Bit(v) : QString();
}

QString homeFolder() {
  QString home = envFolder("HOME");
  return home.isEmpty() ? QDir::homePath() : home;
}

// The canonical form of an existing path (no links, no "..") or an empty text.
QString canonicalPath(const QString& path) {
  char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
  if (!resolved) return QString();
  QString canonical = QFile::decodeName(resolved);
  std::free(resolved);
  return canonical;
}

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

QByteArray encodedPath(const QString& path) { return QFile::encodeName(path); }

// Where a folder on the way to the base folder could let somebody else
// rename or replace the next one: the folder at fault and what is wrong
// with it (FolderFault::None when the next folder is guarded).
struct WayFault {
  FolderFault why = FolderFault::None;
  QString at;
};

// A folder guards the next one when nobody else can rename entries in it: it
// is root's or the user's and only its owner writes it, or it is sticky (like
// /tmp) and the next folder is the user's own or root's, which nobody else
// may rename or replace there. In a sticky folder the next folder of another
// user is the one at fault.
WayFault guardsNextFolder(const QString& above, const struct stat& folder, const QString& next) {
  if (folder.st_uid != 0 && folder.st_uid != ::geteuid()) return {FolderFault::OtherOwner, above};
  if ((folder.st_mode & kWritableByOthers) == 0) return {};
  if ((folder.st_mode & S_ISVTX) == 0) return {FolderFault::OpenToOthers, above};
  struct stat nextStat {};
  if (::lstat(encodedPath(next).constData(), &nextStat) != 0) return {FolderFault::Missing, next};
  if (nextStat.st_uid == 0 || nextStat.st_uid == ::geteuid()) return {};
  return {FolderFault::OtherOwner, next};
}

bool writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, static_cast<size_t>(left));
    if (w <= 0) return false;
    p += w;
    left -= w;
  }
  return true;
}

int& heldFolderFd() {
  static int fd = -1;
  return fd;
}

const QString kHeldPrefix = QStringLiteral("/proc/self/fd/");

bool sameFile(const QByteArray& a, const QByteArray& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

FolderCheck CheckBaseFolder(const QString& path, QString* folder) {
  FolderCheck check{path, FolderFault::None, path};
  auto fail = [&check](FolderFault fault, const QString& at) {
    check.fault = fault;
    check.at = at;
    return check;
  };
  const QString canonical = canonicalPath(path);
  struct stat st {};
  if (canonical.isEmpty() || ::lstat(encodedPath(canonical).constData(), &st) != 0)
    return fail(FolderFault::Missing, path);
  if (!S_ISDIR(st.st_mode)) return fail(FolderFault::NotFolder, canonical);

  const QStringList parts = canonical.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString above = QStringLiteral("/");
  for (const QString& part : parts) {
    const QString next = (above == QLatin1String("/") ? above : above + QLatin1Char('/')) + part;
    struct stat up {};
    if (::lstat(encodedPath(above).constData(), &up) != 0)
      return fail(FolderFault::UnsafeParent, above);
    const WayFault way = guardsNextFolder(above, up, next);
    // The base folder itself being another user's is told as such below.
    if (way.why != FolderFault::None && way.at != canonical) {
      check.why = way.why;
      return fail(FolderFault::UnsafeParent, way.at);
    }
    above = next;
  }

  if (st.st_uid != ::geteuid()) return fail(FolderFault::OtherOwner, canonical);
  if (st.st_mode & kWritableByOthers) {
    // A sticky folder is shared on purpose; any other folder of the user
    // is the user's own, only too open: it is closed in place.
    if ((st.st_mode & S_ISVTX) || ::chmod(encodedPath(canonical).constData(), 0700) != 0)
      return fail(FolderFault::OpenToOthers, canonical);
  }
  if (folder) *folder = canonical;
  return check;
}

BaseFolderChoice ChooseBaseFolder() {
  BaseFolderChoice choice;
  const QString tmp = envFolder("TMP");
  if (!tmp.isEmpty()) {
    choice.tmp = CheckBaseFolder(tmp, &choice.folder);
    if (choice.tmp.fault == FolderFault::None) return choice;
  }
  QString data = envFolder("XDG_DATA_HOME");
  if (data.isEmpty()) data = JoinPath(homeFolder(), ".local/share");
  EnsurePrivateFolder(data);
  choice.data = CheckBaseFolder(data, &choice.folder);
  return choice;
}

QString ResolveBaseFolder() { return ChooseBaseFolder().folder; }

QString HoldFolder(const QString& canonicalFolder) {
  if (canonicalFolder.isEmpty()) return QString();
  const int fd = ::open(encodedPath(canonicalFolder).constData(),
                        O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return QString();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & kWritableByOthers)) {
    ::close(fd);
    return QString();
  }
  const QString held = kHeldPrefix + QString::number(fd);
  if (!sameFile(encodedPath(held), encodedPath(canonicalFolder))) {
    ::close(fd);  // no /proc here: the path resolved once is all there is
    return canonicalFolder;
  }
  if (heldFolderFd() >= 0) ::close(heldFolderFd());
  heldFolderFd() = fd;
  return held;
}

QString RealPathOfHeld(const QString& path) {
  if (!path.startsWith(kHeldPrefix)) return path;
  const qsizetype slash = path.indexOf(QLatin1Char('/'), kHeldPrefix.size());
  const QString held = slash < 0 ? path : path.left(slash);
  const QString rest = slash < 0 ? QString() : path.mid(slash);
  char buffer[4096];
  const ssize_t n = ::readlink(encodedPath(held).constData(), buffer, sizeof(buffer) - 1);
  if (n <= 0 || buffer[0] != '/') return QString();
  const QByteArray real(buffer, n);
  // The folder's name now, checked to be the held folder itself.
  if (!sameFile(encodedPath(held), real)) return QString();
  return QFile::decodeName(real) + rest;
}

QString UnderHeldFolder(const QString& path, const QString& heldFolder) {
  if (!path.startsWith(kHeldPrefix)) return path;
  const qsizetype slash = path.indexOf(QLatin1Char('/'), kHeldPrefix.size());
  if (slash < 0) return heldFolder;
  return JoinPath(heldFolder, path.mid(slash + 1));
}

bool IsOwnPlainFile(const QString& path, bool rootsToo) {
  struct stat st {};
  if (::lstat(encodedPath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_uid == ::geteuid()) return st.st_nlink == 1;
  return rootsToo && st.st_uid == 0;
}

bool EntryExists(const QString& path) {
  struct stat st {};
  return ::lstat(encodedPath(path).constData(), &st) == 0;
}

QString SetAside(const QString& path) {
  // "folder/" would name what a link there points at.
  QByteArray encoded = encodedPath(path);
  while (encoded.size() > 1 && encoded.endsWith('/')) encoded.chop(1);
  for (int n = 1; n < 1000; ++n) {
    const QByteArray aside = encoded + ".untrusted" + QByteArray::number(n);
    struct stat taken {};
    if (::lstat(aside.constData(), &taken) == 0) continue;
    if (::rename(encoded.constData(), aside.constData()) != 0) return QString();
    return QFile::decodeName(aside);
  }
  return QString();
}

namespace {

// Sets aside every entry of `folder` (just closed to others) that is not the
// user's own plain file or folder, and goes through the user's folders in it
// that others could write into as well. False when an entry could not be
// moved.
bool setAsideForeignEntries(const QByteArray& folder, std::vector<SetAsideEntry>& entries) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return false;
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names << name;
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const QByteArray& name : names) {
    const QByteArray path = folder + '/' + name;
    const QString decoded = QFile::decodeName(path);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
      if ((st.st_mode & kWritableByOthers) == 0) continue;
      ok = ::chmod(path.constData(), st.st_mode & 0700) == 0 &&
           setAsideForeignEntries(path, entries) && ok;
      continue;
    }
    if (IsOwnPlainFile(decoded)) continue;
    const QString aside = SetAside(decoded);
    if (aside.isEmpty())
      ok = false;
    else
      entries.push_back({decoded, aside});
  }
  return ok;
}

}  // namespace

PrivateFolderResult RequirePrivateFolder(const QString& path) {
  PrivateFolderResult result;
  // "folder/" would name what a link there points at.
  QByteArray encoded = encodedPath(path);
  while (encoded.size() > 1 && encoded.endsWith('/')) encoded.chop(1);
  struct stat st {};
  if (::lstat(encoded.constData(), &st) != 0) {
    result.ok = errno == ENOENT;
    return result;
  }
  if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
    // The user's own folder is kept; from now on nobody else can read or
    // change it. What others could put into it until now is not trusted:
    // it is set aside once the folder is closed, before anything reads it.
    if ((st.st_mode & 07777) == 0700) {
      result.ok = true;
    } else {
      result.ok = ::chmod(encoded.constData(), 0700) == 0 &&
                  ((st.st_mode & kWritableByOthers) == 0 ||
                   setAsideForeignEntries(encoded, result.entriesSetAside));
    }
    return result;
  }
  // A link, a file or another user's folder: nothing in it is trusted. It is
  // kept beside, under a name of its own.
  result.found = S_ISLNK(st.st_mode)   ? FolderFault::Link
                 : S_ISDIR(st.st_mode) ? FolderFault::OtherOwner
                                       : FolderFault::NotFolder;
  result.setAsideAs = SetAside(path);
  result.ok = !result.setAsideAs.isEmpty();
  return result;
}

bool WriteOwnFile(const QString& path, const QByteArray& bytes, bool append) {
  const QByteArray encoded = encodedPath(path);
  auto ownPlainFile = [](const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
  };
  struct stat st {};
  // What stands there and is not the user's own plain file (a link, a file
  // linked elsewhere too, a pipe) is not written through: it goes.
  if (::lstat(encoded.constData(), &st) == 0 && !ownPlainFile(st)) {
    if (S_ISDIR(st.st_mode) || ::unlink(encoded.constData()) != 0) return false;
  }
  const int fd =
      ::open(encoded.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && ownPlainFile(st) && ::fchmod(fd, 0600) == 0 &&
            (append ? ::lseek(fd, 0, SEEK_END) >= 0 : ::ftruncate(fd, 0) == 0) &&
            writeAll(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

QString ProgramFile() {
  static const QString file = [] {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return QDir::current().filePath(QStringLiteral("velmora"));
    return QFile::decodeName(QByteArray(buffer, n));
  }();
  return file;
}

QString ProgramFolder() { return QFileInfo(ProgramFile()).absolutePath(); }

bool IsRunningProgramFile(const QString& path) {
  return sameFile("/proc/self/exe", encodedPath(path));
}

QString UserConfigFolder() {
  QString config = envFolder("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = JoinPath(homeFolder(), ".config");
  QString folder = JoinPath(config, "velmora");
  EnsurePrivateFolder(folder);
  return folder;
}

QString LearnerDocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && FolderExists(documents)) return documents;
  return QDir::homePath();
}

bool FileExists(const QString& path) {
  QFileInfo info(path);
  return info.exists() && info.isFile();
}

bool FolderExists(const QString& path) { return QFileInfo(path).isDir(); }

bool EnsurePrivateFolder(const QString& path) {
  if (path.isEmpty()) return false;
  if (FolderExists(path)) return true;
  QString parent = QFileInfo(path).absolutePath();
  if (parent != path && !FolderExists(parent) && !EnsurePrivateFolder(parent)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) return FolderExists(path);
  return true;
}

bool IsOwnedAndPrivate(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return false;
  if (st.st_uid != ::geteuid()) return false;
  return (st.st_mode & kWritableByOthers) == 0;
}

std::optional<QByteArray> ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

bool IsUnsupportedModeChange(int error) {
  return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, int mode,
                     FileDurability durability) {
  QFileInfo info(path);
  QString folder = info.absolutePath();
  QByteArray templ =
      QFile::encodeName(JoinPath(folder, "." + info.fileName() + "." + kOwnRandomPart));
  int fd = ::mkstemp(templ.data());
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  ok = ok && (::fchmod(fd, static_cast<mode_t>(mode)) == 0 || IsUnsupportedModeChange(errno)) &&
       (durability == FileDurability::Scratch || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(templ.constData(), QFile::encodeName(path).constData()) == 0;
  if (!ok) ::unlink(templ.constData());
  return ok;
}

int RemoveStrayWriteFiles(const QString& folder, const QStringList& names) {
  static const QRegularExpression temporaryName(QStringLiteral("^\\.(.+)\\.") +
                                                kOwnRandomPartPattern + QStringLiteral("$"));
  int removed = 0;
  const QStringList found =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
  for (const QString& name : found) {
    const QRegularExpressionMatch match = temporaryName.match(name);
    if (!match.hasMatch() || !names.contains(match.captured(1))) continue;
    struct stat st {};
    const QByteArray path = QFile::encodeName(JoinPath(folder, name));
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::unlink(path.constData()) == 0)
      ++removed;
  }
  return removed;
}

QString JoinPath(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  QString left = a;
  while (left.size() > 1 && left.endsWith('/')) left.chop(1);
  QString right = b;
  while (right.startsWith('/')) right.remove(0, 1);
  return left + "/" + right;
}

}  // namespace vm
