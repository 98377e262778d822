#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace vm {

// The packed data and engine archives (".giz") are plain tar archives
// (gzip-compressed) that the program unpacks itself.

struct ArchiveEntry {
  enum class Kind { File, Folder, Symlink, Hardlink };
  QString name;  // path inside the archive, "/"-separated
  Kind kind = Kind::File;
  QByteArray data;     // contents of a file
  QString linkTarget;  // what a link points at
  int mode = 0644;     // permission bits; an owner execute bit marks a program
};

struct ArchiveResult {
  bool ok = false;
  QString error;         // what was refused or failed, for the caller's own use
  bool noSpace = false;  // it failed because the disk (or the user's quota) is full
};

// An archive held open by the caller: the first `bytes` bytes of the open
// file `fd` (read with pread, so the file's offset does not matter). What is
// read is what the caller checked, whatever becomes of the file's name.
struct OpenArchive {
  int fd = -1;
  qint64 bytes = 0;
};

// Writes a gzip-compressed tar archive holding the entries in order.
ArchiveResult WriteArchive(const QString& archivePath, const std::vector<ArchiveEntry>& entries);

// Unpacks the archive into `targetFolder` (created private when missing), all
// or nothing: an archive refused or failing at any entry leaves the target
// exactly as it was.
// Every entry is checked before anything is written: an absolute name, a ".."
// component, a link whose target is absolute or climbs with "..", a hard link
// to a name outside the archive's rules, or an entry of another kind (device,
// fifo) refuses the whole archive and nothing is written. While writing, a
// path that would pass through a symbolic link already on disk is refused, so
// nothing is ever written outside the target folder. Files are written private
// to the user (0600, or 0700 when the owner may execute them).
ArchiveResult ExtractArchive(const QString& archivePath, const QString& targetFolder);
ArchiveResult ExtractArchive(const OpenArchive& archive, const QString& targetFolder);

}  // namespace vm
