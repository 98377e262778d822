#include "startup/ui/SplashWindow.h"

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/VersionText.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

SplashWindow::Seams& seams() {
  static SplashWindow::Seams installed;
  return installed;
}

}  // namespace

SplashWindow& SplashWindow::Instance() {
  static SplashWindow* window = new SplashWindow;
  return *window;
}

void SplashWindow::SetSeams(Seams installed) { seams() = std::move(installed); }

SplashWindow::SplashWindow() : SkinnedWindow(&App().windows.SplashOpen) {
  setObjectName("frmSplash");
  setWindowTitle("Velmora");
  SetBackground(SkinPicture("splash_background"));
  QWidget* bg = Background();

  version_ = new QLabel(bg);
  version_->setObjectName("lblVersion");
  version_->setStyleSheet("color: #808080;");
  PlaceTwips(version_, 150, 4050, 3000, 255);

  onProgress_ = new QLabel(bg);
  onProgress_->setObjectName("lblOnProgress");
  onProgress_->setStyleSheet("color: blue;");
  PlaceTwips(onProgress_, 405, 3030, 5520, 255);
  onProgress_->hide();

  progress_ =
      new ProgressStrip(bg, "splash", QRectF(-1080, 3330, 9000, 135), QRectF(450, 30, 8550, 105));
  progress_->hide();

  hideTimer_.setInterval(kHideIntervalMs);
  connect(&hideTimer_, &QTimer::timeout, this, &SplashWindow::closeForm);
}

void SplashWindow::Load() {
  if (loading_) return;
  loading_ = true;
  MarkLoaded();
  version_->setText(ProgramVersionText());
  onProgress_->hide();
  onProgress_->setText(QStringLiteral(u"正在載入中, 請稍候..."));
  CenterForm(this);
  BeginFadeIn(kBoxTargetOpacity);
  show();
  LetEventsRun();
  WaitUntil([this] { return Fade().fadeInDone() || !IsLoaded(); });
  runQuietSync();
  progress_->Start();
  progress_->show();
  onProgress_->show();
  LetEventsRun();
  loading_ = false;
}

void SplashWindow::runQuietSync() {
  if (App().account.UserPno.isEmpty() || !seams().syncProgress) return;
  App().account.SyncPno = App().account.UserPno;
  App().wait.UploadDone = false;
  // The bar has just come up: what the learner types while the run has it
  // parked goes into it once it is back.
  if (seams().keepBarKeys) seams().keepBarKeys();
  seams().syncProgress("NOMSG");
  WaitUntil([] { return App().wait.UploadDone; });
  if (seams().giveBackBarKeys) seams().giveBackBarKeys();
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "N");
}

void SplashWindow::EnableHideTimer() {
  if (!IsLoaded()) Load();
  hideTimer_.start();
}

void SplashWindow::ShowSplash() {
  if (!IsLoaded()) return;
  show();
}

void SplashWindow::closeForm() {
  if (IsLoaded()) StartFadeOut();
}

void SplashWindow::OnFadeTick(const FadeState::Tick&) { LetEventsRun(); }

void SplashWindow::OnFadedOut() {
  onProgress_->hide();
  Unload();
  if (seams().browserGoNavigate)
    seams().browserGoNavigate(App().env.WebSiteRoot + "_htmls/VLM_manual.htm", 1);
  ShowMainBarWindow();
}

void SplashWindow::OnUnload() {
  hideTimer_.stop();
  progress_->Stop();
  progress_->hide();
}

}  // namespace vm
