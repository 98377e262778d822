#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// The list of the files a package installs, one "/"-separated path inside the
// install folder per line (UTF-8, LF), shipped in every package and so left
// in the install folder, so that a reinstall can remove the files of the
// installation it replaces.
inline const QString kPackageManifestName = QStringLiteral("package.manifest");

// Installs an unpacked-and-verified package archive into a folder in steps:
// the archive is first unpacked in-process into a private staging folder
// inside the target (the archive's own checks refuse absolute names, ".."
// and links that lead outside), and only then are its files renamed over
// their places one by one, so each file changes in one step and a broken
// archive changes nothing. Nothing is written outside the target folder, and
// no path on the way may be a symbolic link.
class PackageInstall {
 public:
  PackageInstall(QString archivePath, QString targetFolder);
  // Removes the staging folder when it is still there.
  ~PackageInstall();
  PackageInstall(const PackageInstall&) = delete;
  PackageInstall& operator=(const PackageInstall&) = delete;

  // Unpacks the archive into the staging folder. False when the archive is
  // refused or cannot be unpacked; the target is then untouched.
  bool Stage();
  // Removes the files named by the target's package manifest (the previous
  // installation), and the folders they leave empty. Paths that are not
  // plain names inside the target, or that pass through a link, are skipped.
  // Returns how many files were removed.
  int RemoveListedFiles();
  // Renames every staged file over its place in the target, then removes the
  // staging folder. False when nothing was staged or a place cannot take a
  // file (a folder where a file goes, a link on the way).
  bool MoveIntoPlace();

  QString Error() const { return error_; }

 private:
  bool moveFolder(const QString& relative);

  QString archivePath_;
  QString target_;
  QString staging_;
  bool staged_ = false;
  QString error_;
};

}  // namespace vm
