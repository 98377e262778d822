#include "account/ui/frmPublisher.h"

#include <QCloseEvent>

#include "account/NewsAddress.h"
#include "account/ui/AccountArt.h"
#include "account/ui/AccountPictures.h"
#include "account/ui/ClickLabel.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/skin/Twips.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
constexpr int kFullOpacity = 255;

}  // namespace

frmPublisher::frmPublisher() : SkinnedWindow(nullptr) {
  setObjectName("frmPublisher");
  setWindowTitle(QStringLiteral(u"Velmora 最新消息"));
  setFont(AccountFont());
  SetBackground(AccountPicture(AccountBackgroundName("publisher")));

  webMain_ = new BrowserControl(this);
  webMain_->setObjectName("webMain");
  PlaceTwips(webMain_, px(10), px(42), px(640), px(430));

  chkNoShow_ = new QCheckBox(this);
  chkNoShow_->setObjectName("chkNoShow");
  PlaceTwips(chkNoShow_, px(20), px(488), px(20), px(20));
  lblNoshow_ = new ClickLabel(QStringLiteral(u"下次不要再顯示此訊息"), this);
  lblNoshow_->setObjectName("lblNoshow");
  PlaceTwips(lblNoshow_, px(42), px(488), px(300), px(20));
  connect(lblNoshow_, &ClickLabel::clicked, this, &frmPublisher::lblNoshow_Click);

  cmdOK_ = new QPushButton(QStringLiteral(u"確定"), this);
  cmdOK_->setObjectName("cmdOK");
  PlaceTwips(cmdOK_, px(560), px(484), px(80), px(28));
  connect(cmdOK_, &QPushButton::clicked, this, &frmPublisher::cmdOK_Click);
}

void frmPublisher::ShowNews(const QString& newsAddress) {
  if (IsLoaded()) return;  // one news window at a time
  newsAddress_ = newsAddress;
  Form_Load();
  webMain_->Navigate(newsAddress);
  LetEventsRun();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  emit Shown();
  WaitUntil([this] { return !IsLoaded(); });
}

void frmPublisher::Form_Load() {
  MarkLoaded();
  chkNoShow_->setChecked(false);
  CenterForm(this);
  StandAt(kFullOpacity);
  LetEventsRun();
}

void frmPublisher::cmdOK_Click() {
  if (!IsLoaded()) return;
  if (chkNoShow_->isChecked()) {
    ReadWriteSetFile(App().env.SetupFilePath, "W", "publisher",
                     NewsAddressToKeep(newsAddress_, webMain_->LocationUrl().toString()));
  }
  SetLeftTwips(this, kParkedLeftTwips);
  LetEventsRun();
  Unload();
}

void frmPublisher::lblNoshow_Click() { chkNoShow_->setChecked(true); }

void frmPublisher::OnUnload() {
  setWindowModality(Qt::NonModal);
  webMain_->Navigate(QStringLiteral("about:blank"));
}

void frmPublisher::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: as OK, so the start-up goes on.
  event->ignore();
  cmdOK_Click();
}

namespace {
frmPublisher* thePublisherWindow = nullptr;
}

frmPublisher& PublisherWindow() {
  if (!thePublisherWindow) thePublisherWindow = new frmPublisher;
  return *thePublisherWindow;
}

void ReleasePublisherWindow() {
  delete thePublisherWindow;
  thePublisherWindow = nullptr;
}

}  // namespace vm
