#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/Download.h"
#include "updater/InstallFolder.h"
#include "updater/ProductRestart.h"
#include "updater/UpdaterCommandLine.h"

namespace vm {

class PackageInstall;
class RunPackage;
class TrovDownload;
class UpdateView;

// The bounds of a package download: no package is larger than a few hundred
// megabytes, and none takes more than half an hour even on a slow line, so an
// endless answer never fills the learner's disk nor holds the updater.
inline constexpr DownloadLimits kPackageDownloadLimits{15000, 30000, 30 * 60 * 1000,
                                                       300LL * 1024 * 1024};

// What the update procedure takes from outside besides the command line.
struct UpdateSeams {
  QString ownFolder;     // the folder of the running updater
  QByteArray publicKey;  // packages must be signed with its secret half
  DownloadLimits limits = kPackageDownloadLimits;
  ProductStarter start;  // starts the product again after an update
};

// How a run ended; the program ends in every case.
enum class UpdateEnd {
  DownloadFailed,  // quiet end after a failed or cancelled download
  Refused,         // the failure box: no usable package, or nowhere to put it
  Installed,       // unpacked and finished (the product restarted where it could be)
};

// The update procedure of the update window: downloads the package named by
// the command line while the window shows status lines and progress, checks
// its size and signature, and installs it: the update package over the
// install folder (the engine package over the engine folder), or, for a
// reinstall, the package in place of the previous installation's files.
class UpdateProcedure : public QObject {
  Q_OBJECT
 public:
  UpdateProcedure(UpdaterValues values, UpdateView& view, UpdateSeams seams);
  ~UpdateProcedure() override;

  UpdateEnd DownloadUpdate();
  // Asks the running download to stop (the window's Escape and close).
  void EchoCancelRequest();

  const InstallFolderChoice& InstallFolder() const { return installFolder_; }
  bool DownloadCancelled() const { return downloadCancelled_; }

 private:
  void connectDownloadEvents();
  bool downloadPackage();
  UpdateEnd refuse(bool deletePackage);
  UpdateEnd refuseInstall(const PackageInstall& install);
  UpdateEnd refuseWithCause(bool noSpace, const QString& noPermissionOn);
  QString failureNotePath() const;
  void writeFailureNote(const QString& why) const;
  bool installUpdate(PackageInstall& install, const QString& version);
  bool reinstall(PackageInstall& install, const QString& version);
  UpdateEnd finish();

  UpdaterValues values_;
  UpdateView& view_;
  UpdateSeams seams_;
  InstallFolderChoice installFolder_;
  TrovDownload* download_ = nullptr;
  bool downloadCancelled_ = false;
  std::unique_ptr<RunPackage> package_;  // the run's own package file
};

// The smallest package taken for real: anything smaller is an error page or
// a file that a protection program emptied.
inline constexpr qint64 kMinimumPackageBytes = 100 * 1024;

}  // namespace vm
