#include "updater/UpdateProcedure.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "updater/PackageInstall.h"
#include "updater/PackageSignature.h"
#include "updater/ProgressDisplay.h"
#include "updater/TrovDownload.h"
#include "updater/UpdateTexts.h"
#include "updater/UpdateView.h"

namespace vm {
namespace {

using namespace update_text;

const QString kEngineMode = QStringLiteral("lxm_updater");

bool packageBigEnough(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && info.size() >= kMinimumPackageBytes;
}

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

// The one download of the run: the package into the base folder.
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
    const bool folderOk = IsOwnedAndPrivate(values_.TempFolder);
    success =
        folderOk &&
        download.StartTheStinkinDownLoad(values_.DownloadUrl, values_.DownloadFile).value_or(false);
    if (success) {
      view_.StatusLine(kDownloadComplete);
    } else {
      view_.StatusLine(kDownloadFailed);
      if (!values_.DownloadFile.isEmpty()) QFile::remove(values_.DownloadFile);
    }
  }
  view_.StatusLine(kDownloadsEnded);
  view_.EndDownloadDisplay();
  LetEventsRun();
  download_ = nullptr;
  return success;
}

UpdateEnd UpdateProcedure::refuse(bool deletePackage) {
  if (deletePackage) QFile::remove(values_.DownloadFile);
  view_.ShowBox({UpdateBox::Kind::Information, kBoxTitle, kFailureText});
  return UpdateEnd::Refused;
}

bool UpdateProcedure::installUpdate(const QString& archive) {
  view_.StatusLine(kUpdating);
  PackageInstall install(archive, installFolder_.folder);
  const bool ok = install.Stage() && install.MoveIntoPlace();
  LetEventsRun();
  return ok;
}

// The reinstall: the new package is staged first, so that a broken package
// never leaves the learner without a program; then the previous
// installation's files go and the new ones take their places in one
// journalled step. The "removed" box comes after that step, never in the
// middle of it: a kill while it waits leaves the new version whole.
bool UpdateProcedure::reinstall(const QString& archive) {
  PackageInstall install(archive, installFolder_.folder);
  if (!install.Stage()) return false;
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
  if (!engine && installFolder_.trusted) RestartProduct(installFolder_.folder, seams_.start);
  QFile::remove(values_.DownloadFile);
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

  const QString package = values_.DownloadFile;
  if (!packageBigEnough(package)) return refuse(false);
  const PackageCheck check = VerifyPackage(package, values_.Prefix(), seams_.publicKey);
  if (!check.ok || !StripPackageSignature(package, check.archiveBytes)) return refuse(true);

  if (update && !installUpdate(package)) return refuse(true);
  if (reinstallMode && !reinstall(package)) return refuse(true);
  return finish();
}

}  // namespace vm
