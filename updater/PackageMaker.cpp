/*
 * Builds a signed update package in a ".part" file beside the output and then moves it into place.
 * A folder package comes from a recursive walk that fills two lists together, the archive entries
 * and the names to install; the second list becomes the text of a manifest entry added last. An
 * existing archive is simply copied. Both ways end in writeSigned, which takes the writing step as
 * a function, so signing and renaming work alike for both.
 */
#include "updater/PackageMaker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "platform/Archive.h"
#include "platform/Files.h"
#include "updater/PackageInstall.h"
#include "updater/PackageSignature.h"

namespace vm {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Adds the contents of one folder (relative to the root) in name order.
bool collect(const QString& root, const QString& relative, const QStringList& excluded,
             std::vector<ArchiveEntry>& entries, QStringList& installed) {
  const QDir dir(JoinPath(root, relative));
  const QStringList names = dir.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString inside = relative.isEmpty() ? name : relative + "/" + name;
    // Exclusion applies at the top level only: with "logs" excluded, "logs" in the root is skipped
    // with everything under it, while "data/logs" is packed. A manifest already in the root is
    // skipped because MakeFolderPackage adds a new one under that name.
    if (relative.isEmpty() && (excluded.contains(name) || name == kPackageManifestName)) continue;
    const QString path = JoinPath(root, inside);
    struct stat st {};
    // lstat does not follow links, so a link to a folder is stored as a link and never entered; a
    // link pointing back up the tree cannot make the recursion endless.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    ArchiveEntry entry;
    entry.name = inside;
    entry.mode = static_cast<int>(st.st_mode & 07777);
    if (S_ISDIR(st.st_mode)) {
      entry.kind = ArchiveEntry::Kind::Folder;
      // The folder goes in before its contents, so unpacking in order meets it first. Folders are
      // not added to `installed`.
      entries.push_back(entry);
      if (!collect(root, inside, excluded, entries, installed)) return false;
    } else if (S_ISLNK(st.st_mode)) {
      entry.kind = ArchiveEntry::Kind::Symlink;
      char target[4096];
      const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
      if (n <= 0) return false;
      // readlink writes no terminating NUL, so the length has to come from n.
      entry.linkTarget = QFile::decodeName(QByteArray(target, n));
      entries.push_back(entry);
      installed << inside;
    } else if (S_ISREG(st.st_mode)) {
      const auto bytes = ReadFileBytes(path);
      if (!bytes) return false;
      entry.data = *bytes;
      entries.push_back(entry);
      installed << inside;
    }
  }
  return true;
}

// Writes the unsigned archive beside the output, signs it and renames it.
bool writeSigned(const QString& output, const QString& productPrefix, const QString& version,
                 const QByteArray& secretKey, const std::function<bool(const QString&)>& write,
                 QString* error) {
  const QString temporary = output + QStringLiteral(".part");
  QFile::remove(temporary);
  if (!write(temporary)) return fail(error, "cannot write " + temporary);
  if (!AppendPackageSignature(temporary, productPrefix, version, secretKey)) {
    QFile::remove(temporary);
    return fail(error, "cannot sign " + temporary);
  }
  // QFile::rename does not replace an existing file, so the old output must go first.
  QFile::remove(output);
  if (!QFile::rename(temporary, output)) return fail(error, "cannot rename to " + output);
  return true;
}

}  // namespace

bool MakeFolderPackage(const QString& folder, const QStringList& excluded,
                       const QString& productPrefix, const QString& version,
                       const QByteArray& secretKey, const QString& output, QString* error) {
  std::vector<ArchiveEntry> entries;
  QStringList installed;
  if (!collect(folder, QString(), excluded, entries, installed))
    return fail(error, "cannot read " + folder);
  // The manifest lists itself too: files "a" and "lib/b" give three lines, the last being the
  // manifest's own name.
  installed << kPackageManifestName;
  ArchiveEntry manifest;
  manifest.name = kPackageManifestName;
  manifest.data = installed.join('\n').toUtf8() + '\n';
  entries.push_back(manifest);
  return writeSigned(
      output, productPrefix, version, secretKey,
      [&](const QString& path) { return WriteArchive(path, entries).ok; }, error);
}

bool MakeArchivePackage(const QString& archive, const QString& productPrefix,
                        const QString& version, const QByteArray& secretKey, const QString& output,
                        QString* error) {
  // The copy is what gets signed, so the source archive stays unchanged. QFile::copy refuses an
  // existing target, which is why writeSigned first removes a leftover ".part".
  return writeSigned(
      output, productPrefix, version, secretKey,
      [&](const QString& path) { return QFile::copy(archive, path); }, error);
}

}  // namespace vm
