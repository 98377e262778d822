#pragma once
#include <QString>
#include <QStringList>

#include "platform/Archive.h"
#include "platform/FolderMerge.h"
#include "platform/InstallRecovery.h"

namespace vm {

// The list of the files a package installs, one "/"-separated path inside the
// install folder per line (UTF-8, LF), shipped in every package and so left
// in the install folder, so that a reinstall can remove the files of the
// installation it replaces.
inline const QString kPackageManifestName = QStringLiteral("package.manifest");

// The version of the package installed last in a folder, one line, put in
// place by the install's own swap (and by the build into its program folder).
inline const QString kPackageVersionName = QStringLiteral("package.version");

// The version installed in `folder` (the first line of its package.version);
// empty when no install recorded one.
QString InstalledPackageVersion(const QString& folder);

// Installs a verified package archive into a folder all or nothing: the
// archive is first unpacked in-process into a private staging folder inside
// the target (the archive's own checks refuse absolute names, ".." and links
// that lead outside); then, as one journalled step (FolderMerge), the
// previous installation's files (for a reinstall) are taken away and the
// staged files swapped in. A failure at any step leaves the target exactly as
// it was; a kill leaves a journal that the next start of Velmora or of the
// updater completes (RecoverInstallFolder). The install holds the folder's
// install lock from staging to its end. Nothing is written outside the
// target folder, and no path on the way may be a symbolic link.
class PackageInstall {
 public:
  PackageInstall(QString archivePath, QString targetFolder);
  // The archive is read from a file the caller holds open (the package whose
  // signature was checked from that same descriptor).
  PackageInstall(const OpenArchive& archive, QString targetFolder);
  // Undoes an install that has not succeeded; removes the staging folder.
  ~PackageInstall();
  PackageInstall(const PackageInstall&) = delete;
  PackageInstall& operator=(const PackageInstall&) = delete;

  // Unpacks the archive into the staging folder, with package.version
  // naming `version` when one is given. False when the archive is refused or
  // cannot be unpacked; the target is then untouched.
  bool Stage(const QString& version = {});
  // Plans taking away the files named by the target's package manifest (the
  // previous installation), and the folders they leave empty; nothing is
  // changed before MoveIntoPlace. Paths that are not plain names inside the
  // target, or that pass through a link, are skipped. Returns how many files
  // will be taken away.
  int RemoveListedFiles();
  // Swaps every staged file into its place in the target (after the planned
  // removals, in the same journalled step), then removes the staging folder.
  // False when nothing was staged or a place cannot take a file (a folder
  // where a file goes, a link on the way); the target is then as it was.
  bool MoveIntoPlace();

  QString Error() const { return error_; }
  // True when the install failed because the disk is full (at any step).
  bool NoSpace() const { return noSpace_; }
  // The file in the target (its full path) that the install had no
  // permission to replace or take away; empty for any other failure.
  QString NoPermissionOn() const { return noPermissionOn_; }

 private:
  QString archivePath_;
  OpenArchive archive_;
  QString target_;
  QString staging_;
  InstallFolderLock lock_;
  FolderMerge merge_;
  bool staged_ = false;
  bool noSpace_ = false;
  QString noPermissionOn_;
  QString error_;
};

}  // namespace vm
