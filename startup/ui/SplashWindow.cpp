#include "startup/ui/SplashWindow.h"

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/VersionText.h"
#include "startup/skin/Twips.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

constexpr int kTrackWidth = 9000;  // twips
constexpr int kFlashWidth = 1215;
constexpr int kFlashStartLeft = 30;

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

SplashWindow::SplashWindow()
    : SkinnedWindow(&App().windows.SplashOpen), flashLeft_(kFlashStartLeft) {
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

  progress_ = new QLabel(bg);
  progress_->setObjectName("picProgress");
  progress_->setPixmap(SkinPicture("splash_track"));
  PlaceTwips(progress_, -1080, 3330, kTrackWidth, 135);
  progress_->hide();
  progressInner_ = new QLabel(progress_);
  progressInner_->setObjectName("picProgressInner");
  progressInner_->setPixmap(SkinPicture("splash_inner"));
  PlaceTwips(progressInner_, 450, 30, 8550, 105);
  flash_ = new QLabel(progressInner_);
  flash_->setObjectName("imgProgressFlash");
  flash_->setPixmap(SkinPicture("splash_flash"));
  PlaceTwips(flash_, kFlashStartLeft, 0, kFlashWidth, 195);

  hideTimer_.setInterval(kHideIntervalMs);
  connect(&hideTimer_, &QTimer::timeout, this, &SplashWindow::closeForm);
  flashTimer_.setInterval(kFlashIntervalMs);
  connect(&flashTimer_, &QTimer::timeout, this, &SplashWindow::moveFlash);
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
  flashTimer_.start();
  progress_->show();
  onProgress_->show();
  LetEventsRun();
  loading_ = false;
}

void SplashWindow::runQuietSync() {
  if (App().account.UserPno.isEmpty() || !seams().syncProgress) return;
  App().account.SyncPno = App().account.UserPno;
  App().wait.UploadDone = false;
  seams().syncProgress("NOMSG");
  WaitUntil([] { return App().wait.UploadDone; });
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
  flashTimer_.stop();
  progress_->hide();
  flashLeft_ = kFlashStartLeft;
  MoveTwips(flash_, flashLeft_, 0);
}

void SplashWindow::moveFlash() {
  flashLeft_ = NextFlashLeft(flashLeft_, kTrackWidth, kFlashWidth);
  MoveTwips(flash_, flashLeft_, 0);
}

}  // namespace vm
