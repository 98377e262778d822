#include "updater/PackageInstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/Archive.h"
#include "platform/Files.h"
#include "platform/FolderAt.h"
#include "platform/InstallRecovery.h"

namespace vm {
namespace {

// The staging folders of running installs, never touched by a removal.
const QString& kStagingPrefix = kInstallWorkPrefix;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

std::optional<struct stat> linkStatus(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

bool isRealFolder(const QString& path) {
  auto st = linkStatus(path);
  return st && S_ISDIR(st->st_mode);
}

// The components of a manifest line, or empty when it is not a plain
// relative path (absolute, "..", empty pieces other than "." are refused).
QStringList plainComponents(const QString& line) {
  if (line.isEmpty() || line.startsWith('/')) return {};
  QStringList parts;
  for (const QString& part : line.split('/')) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) return {};
    parts << part;
  }
  return parts;
}

// True when every folder from the root down to the parent of `parts` is a
// real folder (no link, no file).
bool foldersOnTheWayAreReal(const QString& root, const QStringList& parts) {
  QString path = root;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    path = JoinPath(path, parts[i]);
    if (!isRealFolder(path)) return false;
  }
  return true;
}

bool isNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// A new file in the private staging folder (errno tells why it failed).
bool writeNewFile(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(encoded(path).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A failed write leaves its errno: a close that succeeds does not change it.
  const bool written =
      ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  return ::close(fd) == 0 && written;
}

}  // namespace

QString InstalledPackageVersion(const QString& folder) {
  const QString path = JoinPath(folder, kPackageVersionName);
  auto st = linkStatus(path);
  if (!st || !S_ISREG(st->st_mode)) return {};
  const auto bytes = ReadFileBytes(path);
  return bytes ? QString::fromLatin1(bytes->split('\n').first()).trimmed() : QString();
}

PackageInstall::PackageInstall(QString archivePath, QString targetFolder)
    : archivePath_(std::move(archivePath)),
      target_(std::move(targetFolder)),
      merge_(target_,
             JoinPath(target_, kStagingPrefix + QStringLiteral("replaced-") + kOwnRandomPart),
             FolderMerge::Journal::Written) {}

PackageInstall::PackageInstall(const OpenArchive& archive, QString targetFolder)
    : PackageInstall(QString(), std::move(targetFolder)) {
  archive_ = archive;
}

PackageInstall::~PackageInstall() {
  // A swap that could not be undone keeps its staging folder for the journal.
  if (!staging_.isEmpty() && !merge_.Unfinished()) RemoveTree(staging_);
}

bool PackageInstall::Stage(const QString& version) {
  if (!isRealFolder(target_) || !IsOwnedAndPrivate(target_)) {
    error_ = "the install folder is not the user's own";
    return false;
  }
  if (!lock_.TryLock(target_)) {
    error_ = "another install is changing " + target_;
    return false;
  }
  QByteArray pattern = encoded(JoinPath(target_, kStagingPrefix + kOwnRandomPart));
  if (!::mkdtemp(pattern.data())) {
    noSpace_ = isNoSpace(errno);
    error_ = "cannot create a staging folder in " + target_;
    return false;
  }
  staging_ = QFile::decodeName(pattern);
  const ArchiveResult unpacked = archivePath_.isEmpty() ? ExtractArchive(archive_, staging_)
                                                        : ExtractArchive(archivePath_, staging_);
  if (!unpacked.ok) error_ = unpacked.error;
  noSpace_ = unpacked.noSpace;
  staged_ = unpacked.ok;
  if (staged_ && !version.isEmpty() &&
      !writeNewFile(JoinPath(staging_, kPackageVersionName), version.toLatin1() + '\n')) {
    noSpace_ = isNoSpace(errno);
    error_ = "cannot record the version in " + staging_;
    staged_ = false;
  }
  return staged_;
}

int PackageInstall::RemoveListedFiles() {
  const QString manifest = JoinPath(target_, kPackageManifestName);
  auto st = linkStatus(manifest);
  if (!st || !S_ISREG(st->st_mode)) return 0;
  const auto bytes = ReadFileBytes(manifest);
  if (!bytes) return 0;
  int removed = 0;
  QStringList folders;
  for (const QString& line : QString::fromUtf8(*bytes).split('\n')) {
    const QStringList parts = plainComponents(line.trimmed());
    if (parts.isEmpty() || parts.first().startsWith(kStagingPrefix) ||
        !foldersOnTheWayAreReal(target_, parts))
      continue;
    if (merge_.PlanTakeAway(parts.join('/'))) ++removed;
    for (qsizetype i = 1; i < parts.size(); ++i) folders << parts.mid(0, i).join('/');
  }
  // Deepest first; a folder that still holds anything stays.
  folders.removeDuplicates();
  std::sort(folders.begin(), folders.end(),
            [](const QString& a, const QString& b) { return a.count('/') > b.count('/'); });
  for (const QString& folder : folders) merge_.PlanRemoveEmptyFolder(folder);
  return removed;
}

bool PackageInstall::MoveIntoPlace() {
  if (!staged_) {
    error_ = "nothing staged";
    return false;
  }
  staged_ = false;
  const bool moved = merge_.PlanMoveIn(staging_) && merge_.Run();
  if (!moved) {
    error_ = merge_.Error();
    noSpace_ = isNoSpace(merge_.ErrorNumber());
    const int error = merge_.ErrorNumber();
    if ((error == EACCES || error == EPERM) && !merge_.FailedEntry().isEmpty())
      noPermissionOn_ = JoinPath(target_, merge_.FailedEntry());
  }
  if (moved) staging_.clear();
  // The folder is whole again (or left to the next start): other starts may
  // look at it.
  if (moved || merge_.Unfinished()) lock_.Unlock();
  return moved;
}

}  // namespace vm
