#include "platform/Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "platform/Files.h"
#include "platform/FolderMerge.h"

namespace vm {
namespace {

using ReadHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteHandle = std::unique_ptr<archive, decltype(&archive_write_free)>;

ArchiveResult failure(const QString& error) { return {false, error}; }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Splits an archive name into its components, dropping "." and empty pieces
// (tar writes "./name" and folders with a closing "/"). An empty optional
// means the name is refused.
std::optional<QStringList> safeComponents(const QString& name) {
  if (name.startsWith('/')) return std::nullopt;
  QStringList parts;
  for (const QString& part : name.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    parts << part;
  }
  return parts;
}

// A symbolic link may only point downward from its own folder: relative and
// without "..". Then no chain of links can lead out of the target folder.
bool isDownwardLink(const QString& target) {
  if (target.isEmpty() || target.startsWith('/')) return false;
  return !target.split('/').contains("..");
}

// Where an archive is read from: a file by name, or an open file the caller
// holds (each reading starts at its beginning).
struct ArchiveSource {
  QString path;
  OpenArchive open;
  QString name() const { return path.isEmpty() ? QStringLiteral("the package") : path; }
};

// The reading state of an open file: pread from `offset`, never past `end`.
struct HeldReader {
  OpenArchive archive;
  qint64 offset = 0;
  QByteArray buffer = QByteArray(64 * 1024, Qt::Uninitialized);
};

la_ssize_t readHeld(archive* a, void* data, const void** block) {
  auto* reader = static_cast<HeldReader*>(data);
  const qint64 left = reader->archive.bytes - reader->offset;
  if (left <= 0) return 0;
  const ssize_t n =
      ::pread(reader->archive.fd, reader->buffer.data(),
              static_cast<size_t>(std::min<qint64>(left, reader->buffer.size())), reader->offset);
  if (n < 0) {
    archive_set_error(a, errno, "cannot read the package");
    return -1;
  }
  reader->offset += n;
  *block = reader->buffer.constData();
  return n;
}

int closeHeld(archive*, void* data) {
  delete static_cast<HeldReader*>(data);
  return ARCHIVE_OK;
}

ReadHandle openForReading(const ArchiveSource& source) {
  ReadHandle a(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  int opened;
  if (source.path.isEmpty()) {
    auto* reader = new HeldReader{source.open};
    opened = archive_read_open(a.get(), reader, nullptr, readHeld, closeHeld);
  } else {
    opened = archive_read_open_filename(a.get(), encoded(source.path).constData(), 64 * 1024);
  }
  if (opened != ARCHIVE_OK) return ReadHandle(nullptr, &archive_read_free);
  return a;
}

QString entryName(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  return name ? QFile::decodeName(name) : QString();
}

// First pass: every entry must be acceptable before anything is written.
ArchiveResult checkEntries(const ArchiveSource& source) {
  ReadHandle a = openForReading(source);
  if (!a) return failure("cannot open " + source.name());
  QSet<QString> files;
  QSet<QString> links;
  archive_entry* entry = nullptr;
  int r;
  while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    QString name = entryName(entry);
    auto parts = safeComponents(name);
    if (!parts) return failure("refused entry name " + name);
    for (qsizetype i = 1; i < parts->size(); ++i)
      if (links.contains(parts->mid(0, i).join('/')))
        return failure("refused entry under a link: " + name);
    QString path = parts->join('/');
    if (const char* hard = archive_entry_hardlink(entry)) {
      auto target = safeComponents(QFile::decodeName(hard));
      if (!target || !files.contains(target->join('/')))
        return failure("refused hard link " + name);
      files.insert(path);
      continue;
    }
    switch (archive_entry_filetype(entry)) {
      case AE_IFREG:
        if (path.isEmpty()) return failure("refused entry name " + name);
        files.insert(path);
        break;
      case AE_IFDIR:
        break;
      case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        if (path.isEmpty() || !target || !isDownwardLink(QFile::decodeName(target)))
          return failure("refused link " + name);
        links.insert(path);
        break;
      }
      default:
        return failure("refused entry kind of " + name);
    }
  }
  if (r != ARCHIVE_EOF) return failure(QString::fromUtf8(archive_error_string(a.get())));
  return {true, {}};
}

// Makes sure every folder on the way to `parts` (all but the last component)
// is a real folder inside `root`, creating missing ones private. A symbolic
// link on the way is refused.
bool preparePath(const QString& root, const QStringList& parts, qsizetype folders) {
  QString path = root;
  for (qsizetype i = 0; i < folders; ++i) {
    path = JoinPath(path, parts[i]);
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
    } else if (::mkdir(encoded(path).constData(), 0700) != 0) {
      return false;
    }
  }
  return true;
}

// Removes what stands at `path` so that a new file or link can take its place;
// a folder there is refused.
bool clearPlace(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return true;
  if (S_ISDIR(st.st_mode)) return false;
  return ::unlink(encoded(path).constData()) == 0;
}

bool isNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

bool writeFileData(archive* a, const QString& path, int mode, bool* noSpace) {
  int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
  if (fd < 0) {
    *noSpace = isNoSpace(errno);
    return false;
  }
  bool ok = archive_read_data_into_fd(a, fd) == ARCHIVE_OK;
  if (!ok) *noSpace = isNoSpace(archive_errno(a)) || isNoSpace(errno);
  // A disk that keeps no permission bits (FAT) refuses the change; the file
  // is still written, and runs as the disk lets every file run.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 && !IsUnsupportedModeChange(errno)) ok = false;
  if (::close(fd) != 0) {
    *noSpace = *noSpace || isNoSpace(errno);
    ok = false;
  }
  return ok;
}

int privateMode(archive_entry* entry) {
  return (archive_entry_perm(entry) & S_IXUSR) ? 0700 : 0600;
}

ArchiveResult writeEntry(archive* a, archive_entry* entry, const QString& root) {
  QStringList parts = *safeComponents(entryName(entry));
  if (parts.isEmpty()) return {true, {}};  // the archive's own "./"
  QString path = JoinPath(root, parts.join('/'));
  QString name = parts.join('/');
  if (!preparePath(root, parts, parts.size() - 1))
    return failure("refused path through a link or file: " + name);
  if (const char* hard = archive_entry_hardlink(entry)) {
    QStringList from = *safeComponents(QFile::decodeName(hard));
    QString source = JoinPath(root, from.join('/'));
    struct stat st {};
    if (!preparePath(root, from, from.size() - 1) ||
        ::lstat(encoded(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
      return failure("refused hard link " + name);
    if (!clearPlace(path) || ::link(encoded(source).constData(), encoded(path).constData()) != 0)
      return failure("cannot link " + name);
    return {true, {}};
  }
  switch (archive_entry_filetype(entry)) {
    case AE_IFDIR: {
      struct stat st {};
      if (::lstat(encoded(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? ArchiveResult{true, {}}
                                   : failure("refused folder over a file: " + name);
      if (::mkdir(encoded(path).constData(), 0700) != 0)
        return {false, "cannot create " + name, isNoSpace(errno)};
      return {true, {}};
    }
    case AE_IFLNK:
      if (!clearPlace(path) ||
          ::symlink(archive_entry_symlink(entry), encoded(path).constData()) != 0)
        return failure("cannot create link " + name);
      return {true, {}};
    default: {
      bool noSpace = false;
      if (!clearPlace(path) || !writeFileData(a, path, privateMode(entry), &noSpace))
        return {false, "cannot write " + name, noSpace};
      return {true, {}};
    }
  }
}

// Writes every entry into `folder`; the first entry that fails ends it.
ArchiveResult writeEntries(const ArchiveSource& source, const QString& folder) {
  ReadHandle a = openForReading(source);
  if (!a) return failure("cannot open " + source.name());
  archive_entry* entry = nullptr;
  int r;
  while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    ArchiveResult written = writeEntry(a.get(), entry, folder);
    if (!written.ok) return written;
  }
  if (r != ARCHIVE_EOF) return failure(QString::fromUtf8(archive_error_string(a.get())));
  return {true, {}};
}

// Some entries can only be found wrong while writing (a file below an earlier
// file of the same archive), so the archive is unpacked into a fresh private
// folder beside the target first; only when every entry is written does that
// folder take the target's place, or its contents move into an existing
// target all or nothing.
ArchiveResult extractArchive(const ArchiveSource& source, const QString& targetFolder) {
  ArchiveResult checked = checkEntries(source);
  if (!checked.ok) return checked;
  const QFileInfo target(QDir::cleanPath(targetFolder));
  const QString parent = target.absolutePath();
  const QString place = target.absoluteFilePath();
  if (!EnsurePrivateFolder(parent)) return failure("cannot create " + parent);
  QByteArray pattern =
      encoded(JoinPath(parent, "." + target.fileName() + ".unpack-" + kOwnRandomPart));
  if (!::mkdtemp(pattern.data()))
    return {false, "cannot create a folder beside " + place, isNoSpace(errno)};
  const QString fresh = QFile::decodeName(pattern);

  ArchiveResult result = writeEntries(source, fresh);
  if (result.ok) {
    if (!FolderExists(place)) {
      if (::rename(pattern.constData(), encoded(place).constData()) != 0)
        result = failure("cannot create " + place);
    } else {
      FolderMerge merge(place,
                        JoinPath(parent, "." + target.fileName() + ".replaced-" + kOwnRandomPart));
      if (!merge.PlanMoveIn(fresh) || !merge.Run()) result = failure(merge.Error());
    }
  }
  QDir(fresh).removeRecursively();
  return result;
}

}  // namespace

ArchiveResult ExtractArchive(const QString& archivePath, const QString& targetFolder) {
  return extractArchive({archivePath, {}}, targetFolder);
}

ArchiveResult ExtractArchive(const OpenArchive& archive, const QString& targetFolder) {
  return extractArchive({QString(), archive}, targetFolder);
}

ArchiveResult WriteArchive(const QString& archivePath, const std::vector<ArchiveEntry>& entries) {
  WriteHandle a(archive_write_new(), &archive_write_free);
  archive_write_add_filter_gzip(a.get());
  archive_write_set_format_pax_restricted(a.get());
  if (archive_write_open_filename(a.get(), encoded(archivePath).constData()) != ARCHIVE_OK)
    return failure("cannot create " + archivePath);
  for (const ArchiveEntry& item : entries) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        &archive_entry_free);
    archive_entry_set_pathname(entry.get(), encoded(item.name).constData());
    archive_entry_set_perm(entry.get(), static_cast<mode_t>(item.mode));
    switch (item.kind) {
      case ArchiveEntry::Kind::File:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), item.data.size());
        break;
      case ArchiveEntry::Kind::Folder:
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        break;
      case ArchiveEntry::Kind::Symlink:
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink(entry.get(), encoded(item.linkTarget).constData());
        break;
      case ArchiveEntry::Kind::Hardlink:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_hardlink(entry.get(), encoded(item.linkTarget).constData());
        break;
    }
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
      return failure(QString::fromUtf8(archive_error_string(a.get())));
    if (item.kind == ArchiveEntry::Kind::File && !item.data.isEmpty() &&
        archive_write_data(a.get(), item.data.constData(), static_cast<size_t>(item.data.size())) !=
            item.data.size())
      return failure(QString::fromUtf8(archive_error_string(a.get())));
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK)
    return failure(QString::fromUtf8(archive_error_string(a.get())));
  return {true, {}};
}

}  // namespace vm
