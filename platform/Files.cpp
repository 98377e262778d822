#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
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

// The folder a path names, resolved once, when it is a private base folder: a
// directory of the user that nobody else can add, remove or rename entries in.
QString privateBaseFolder(const QString& path) {
  if (path.isEmpty()) return QString();
  const QString canonical = canonicalPath(path);
  if (canonical.isEmpty() || !FolderExists(canonical) || !IsOwnedAndPrivate(canonical))
    return QString();
  return canonical;
}

}  // namespace

QString ResolveBaseFolder() {
  const QString tmp = privateBaseFolder(envFolder("TMP"));
  if (!tmp.isEmpty()) return tmp;
  QString data = envFolder("XDG_DATA_HOME");
  if (data.isEmpty()) data = JoinPath(homeFolder(), ".local/share");
  EnsurePrivateFolder(data);
  return privateBaseFolder(data);
}

bool RequirePrivateFolder(const QString& path) {
  // "folder/" would name what a link there points at.
  QByteArray encoded = QFile::encodeName(path);
  while (encoded.size() > 1 && encoded.endsWith('/')) encoded.chop(1);
  struct stat st {};
  if (::lstat(encoded.constData(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
    if ((st.st_mode & 07777) == 0700) return true;
    // Only the user could ever change what is inside; from now on others
    // cannot read it either.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return ::chmod(encoded.constData(), 0700) == 0;
  }
  // A link, a file, another user's folder or one others could write into:
  // nothing in it is trusted. It is kept beside, under a name of its own.
  for (int n = 1; n < 1000; ++n) {
    const QByteArray aside = encoded + ".untrusted" + QByteArray::number(n);
    struct stat taken {};
    if (::lstat(aside.constData(), &taken) == 0) continue;
    return ::rename(encoded.constData(), aside.constData()) == 0;
  }
  return false;
}

QString ProgramFolder() {
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return QDir::currentPath();
  buffer[n] = '\0';
  return QFileInfo(QFile::decodeName(buffer)).absolutePath();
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
  if (st.st_uid != ::getuid()) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<QByteArray> ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

namespace {

// The temporary name of a file written in one step: "." + name + ".XXXXXX",
// the X's made unique by mkstemp.
const QLatin1String kWriteSuffixPattern(".XXXXXX");

}  // namespace

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, int mode,
                     FileDurability durability) {
  QFileInfo info(path);
  QString folder = info.absolutePath();
  QByteArray templ =
      QFile::encodeName(JoinPath(folder, "." + info.fileName() + kWriteSuffixPattern));
  int fd = ::mkstemp(templ.data());
  if (fd < 0) return false;
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, static_cast<size_t>(left));
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= w;
  }
  ok = ok && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 &&
       (durability == FileDurability::Scratch || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(templ.constData(), QFile::encodeName(path).constData()) == 0;
  if (!ok) ::unlink(templ.constData());
  return ok;
}

int RemoveStrayWriteFiles(const QString& folder) {
  static const QRegularExpression temporaryName(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
  int removed = 0;
  const QStringList names =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
  for (const QString& name : names) {
    if (!temporaryName.match(name).hasMatch()) continue;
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
