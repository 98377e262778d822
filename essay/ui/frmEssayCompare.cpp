/*
 * Shows a given text as a page in a small window of its own and opens a browser window when a link
 * in that page asks for it. ShowHtml is the way in: it loads the window if needed, then builds and
 * writes the page. One shared window is made by EssayCompareWindow and lives until
 * ReleaseEssayCompareWindow deletes it.
 */
#include "essay/ui/frmEssayCompare.h"

#include "essay/EngineHtmUpload.h"
#include "essay/FirstTextPage.h"
#include "essay/ui/EssayPictures.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

const QString kShowCommand = QStringLiteral("cmd:show:");

}  // namespace

frmEssayCompare::frmEssayCompare() {
  setObjectName("frmEssayCompare");
  setWindowTitle(QStringLiteral("未修原文"));
  SetBackground(EssayPicture("essay_compare_background"));
  QWidget* picBG = Background();

  webHtml_ = new BrowserControl(picBG);
  webHtml_->setObjectName("webHtml");
  PlaceTwips(webHtml_, 330, 750, 8415, 6525);
  // Links that the control does not report as trusted are dropped here, before their text is
  // looked at.
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool trusted) {
            if (trusted) webHtml_PseudoUrl(url);
          });

  imgClose_ = new SkinButton(picBG, ExitPicture(0), ExitPicture(1), ExitPicture(1));
  imgClose_->setObjectName("imgClose");
  imgClose_->setToolTip(QStringLiteral("關閉"));
  MoveTwips(imgClose_, 8370, 90);
  connect(imgClose_, &SkinButton::clicked, this, &frmEssayCompare::imgClose_Click);
}

frmEssayCompare::~frmEssayCompare() = default;

void frmEssayCompare::Form_Load() {
  MarkLoaded();
  SetMouseIconHand();
  // Centre first, then the offset: on a screen 28800 twips wide a window of 9000 gets the left
  // edge 9900 + 1000 = 10900.
  MoveTwips(this, (ScreenWidthTwips() - WidthTwips(this)) / 2 + 1000,
            (ScreenHeightTwips() - HeightTwips(this)) / 2 + 1500);
  BeginStandardFadeIn();
  SetDefaultValue();
}

// Events run once before the page is written, so that the window can appear, and once after, so
// that the control can take the page in.
void frmEssayCompare::ShowHtml(const QString& text) {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  LetEventsRun();
  webHtml_->WritePage(BuildFirstTextPage(text));
  LetEventsRun();
}

void frmEssayCompare::SetMouseIconHand() { SetHandCursor(imgClose_); }

void frmEssayCompare::picButtonsResetImage() { imgClose_->ResetImage(); }

// Takes the checksum after the prefix, without outer blanks: "cmd:show: ab12" gives "ab12". Other
// commands are ignored.
void frmEssayCompare::webHtml_PseudoUrl(const QString& url) {
  if (!url.startsWith(kShowCommand)) return;
  const QString checksum = url.mid(kShowCommand.size()).trimmed();
  BrowserGoNavigate(EngineHtmShowAddress(App().env.ServerUrlRoot, checksum), 2);
}

namespace {
frmEssayCompare* theWindow = nullptr;
}  // namespace

frmEssayCompare& EssayCompareWindow() {
  if (!theWindow) theWindow = new frmEssayCompare;
  return *theWindow;
}

// References got earlier from EssayCompareWindow are invalid after this. The pointer is set to
// null so that the next call makes a new window; a release without a window does nothing.
void ReleaseEssayCompareWindow() {
  delete theWindow;
  theWindow = nullptr;
}

}  // namespace vm
