#include "updater/UpdateProcedure.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/FileVersion.h"
#include "platform/Files.h"
#include "platform/InstallRecovery.h"
#include "platform/WaitUntil.h"
#include "updater/PackageInstall.h"
#include "updater/PackageSignature.h"
#include "updater/ProgressDisplay.h"
#include "updater/RunPackage.h"
#include "updater/TrovDownload.h"
#include "updater/UpdateTexts.h"
#include "updater/UpdateView.h"

namespace vm {
namespace {

using namespace update_text;

const QString kEngineMode = QStringLiteral("lxm_updater");

}  // namespace

UpdateProcedure::UpdateProcedure(UpdaterValues values, UpdateView& view, UpdateSeams seams)
    : values_(std::move(values)), view_(view), seams_(std::move(seams)) {}

UpdateProcedure::~UpdateProcedure() = default;

void UpdateProcedure::EchoCancelRequest() {
  if (download_) download_->KillTrov();
}

void UpdateProcedure::connectDownloadEvents() {
  connect(download_, &TrovDownload::TrovDLStart, this, [this] { view_.StatusLine(kDownloading); });
  connect(download_, &TrovDownload::TrovDLDone, this, [this] { view_.StatusLine(kTransferDone); });
  connect(download_, &TrovDownload::TrovDLCancelled, this, [this] {
    view_.StatusLine(kCancelling);
    view_.StatusLine(kCancelReceived);
  });
  connect(download_, &TrovDownload::TrovDLCrash, this,
          [this](quint32 code, const QString& text, bool cancelled) {
            if (cancelled) {
              view_.StatusLine(kCancelled);
              downloadCancelled_ = true;
            } else {
              view_.ShowBox({UpdateBox::Kind::Exclamation, kErrorTitle, ErrorText(code, text)});
            }
          });
  connect(download_, &TrovDownload::TrovDLProg, this, [this](qint64 in, qint64 total) {
    if (auto display = ComputeProgress(in, total)) {
      view_.ShowProgress(display->percent, display->innerWidthTwips);
      LetEventsRun();
    }
  });
  connect(download_, &TrovDownload::StatusLine, this,
          [this](const QString& text) { view_.StatusLine(text); });
}

// The one download of the run: the package into a file of the run's own in
// the base folder.
bool UpdateProcedure::downloadPackage() {
  TrovDownload download(seams_.limits);
  download_ = &download;
  connectDownloadEvents();
  downloadCancelled_ = false;
  LetEventsRun();

  bool success = false;
  if (!downloadCancelled_) {
    view_.BeginDownloadDisplay();
    view_.StatusLine(kDownloadStarting);
    view_.StatusLine(download.DeleteTrovCache(values_.DownloadUrl) == 1 ? kCacheDeleted : kNoCache);
    // Downloads land in the base folder only while no one else can change it.
    if (IsOwnedAndPrivate(values_.TempFolder))
      package_ = std::make_unique<RunPackage>(values_.DownloadFile);
    success = package_ && package_->IsOpen() &&
              download.StartTheStinkinDownLoad(values_.DownloadUrl, package_->Fd()).value_or(false);
    if (success) {
      view_.StatusLine(kDownloadComplete);
    } else {
      view_.StatusLine(kDownloadFailed);
      if (package_) package_->Remove();
    }
  }
  view_.StatusLine(kDownloadsEnded);
  view_.EndDownloadDisplay();
  LetEventsRun();
  download_ = nullptr;
  return success;
}

UpdateEnd UpdateProcedure::refuse(bool deletePackage) {
  if (package_) {
    // A package too small stays where the download puts it, for a person to
    // look at; a start removes a file of that name only when it ends with a
    // signature trailer, since another one may be the learner's.
    if (deletePackage)
      package_->Remove();
    else
      package_->KeepAs(values_.DownloadFile);
  }
  view_.ShowBox({UpdateBox::Kind::Information, kBoxTitle, kFailureText});
  return UpdateEnd::Refused;
}

// An install that failed changed nothing. One that ran out of disk space or
// met a file it may not change says so, since closing a protection program
// would not help; the learner's program then starts again as it was.
UpdateEnd UpdateProcedure::refuseInstall(const PackageInstall& install) {
  return refuseWithCause(install.NoSpace(), install.NoPermissionOn());
}

UpdateEnd UpdateProcedure::refuseWithCause(bool noSpace, const QString& noPermissionOn) {
  if (!noSpace && noPermissionOn.isEmpty()) return refuse(true);
  package_->Remove();
  const QString text = noSpace ? kDiskFullText : NoPermissionText(noPermissionOn);
  const bool product = values_.UpdateMode != kEngineMode;
  // The next start that offers an update again says why this one failed.
  if (product) writeFailureNote(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
  view_.ShowBox({UpdateBox::Kind::Information, kBoxTitle, text});
  if (product && installFolder_.trusted) RestartProduct(installFolder_.folder, seams_.start);
  return UpdateEnd::Refused;
}

QString UpdateProcedure::failureNotePath() const {
  return JoinPath(UpdaterMakerFolder(values_.TempFolder), kUpdateFailureNoteName);
}

void UpdateProcedure::writeFailureNote(const QString& why) const {
  const QString maker = UpdaterMakerFolder(values_.TempFolder);
  if (IsOwnedAndPrivate(maker))
    WriteFileAtomic(failureNotePath(), why.simplified().toUtf8() + '\n');
}

bool UpdateProcedure::installUpdate(PackageInstall& install, const QString& version) {
  view_.StatusLine(kUpdating);
  const bool ok = install.Stage(version) && install.MoveIntoPlace();
  LetEventsRun();
  return ok;
}

// The reinstall: the new package is staged first, so that a broken package
// never leaves the learner without a program; then the previous
// installation's files go and the new ones take their places in one
// journalled step. The "removed" box comes after that step, never in the
// middle of it: a kill while it waits leaves the new version whole.
bool UpdateProcedure::reinstall(PackageInstall& install, const QString& version) {
  if (!install.Stage(version)) return false;
  view_.StatusLine(Removing(values_.ProductDisplayName));
  view_.Park();
  install.RemoveListedFiles();
  const bool installed = install.MoveIntoPlace();
  view_.ComeBackCentred();
  if (!installed) return false;
  view_.ShowBox({UpdateBox::Kind::Information, kBoxTitle, RemovedText(values_.ProductDisplayName)});
  return true;
}

UpdateEnd UpdateProcedure::finish() {
  const bool engine = values_.UpdateMode == kEngineMode;
  const QString text =
      engine ? EngineFinished(values_.ProductDisplayName) : Finished(values_.ProductDisplayName);
  view_.StatusLine(text);
  view_.ShowBox({UpdateBox::Kind::Information, kBoxTitle, text});
  if (!engine) QFile::remove(failureNotePath());
  if (!engine && installFolder_.trusted) RestartProduct(installFolder_.folder, seams_.start);
  package_->Remove();
  return UpdateEnd::Installed;
}

UpdateEnd UpdateProcedure::DownloadUpdate() {
  const bool update = values_.UpdateMode.contains(QLatin1String("updater"));
  const bool reinstallMode = values_.UpdateMode.contains(QLatin1String("reinstaller"));
  installFolder_ = values_.UpdateMode == kEngineMode
                       ? EngineUpdateFolder(values_.TempFolder)
                       : ChooseInstallFolder(values_.TempFolder, seams_.ownFolder);
  // Nothing is downloaded for a folder the update may not write into.
  if ((update || reinstallMode) && !installFolder_.trusted) return refuse(false);

  if (!downloadPackage()) return UpdateEnd::DownloadFailed;

  // The package is checked and unpacked from one private copy of the
  // download that no other process can change.
  if (package_->Size() < kMinimumPackageBytes) return refuse(false);
  if (!package_->KeepPrivateCopy()) return refuseWithCause(errno == ENOSPC || errno == EDQUOT, {});
  const PackageCheck check = VerifyPackage(package_->Fd(), values_.Prefix(), seams_.publicKey);
  if (!check.ok) return refuse(true);
  // Never an older version than the one installed, nor a package whose
  // version its signature does not cover; the same version may come again.
  if (check.version.isEmpty() ||
      IsNewerFileVersion(InstalledPackageVersion(installFolder_.folder), check.version))
    return refuse(true);

  PackageInstall install(OpenArchive{package_->Fd(), check.archiveBytes}, installFolder_.folder);
  if (update && !installUpdate(install, check.version)) return refuseInstall(install);
  if (reinstallMode && !reinstall(install, check.version)) return refuseInstall(install);
  return finish();
}

}  // namespace vm
