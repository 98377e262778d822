/*
 * Builds a page of error counts and turns the links clicked on it into actions. Statistics are
 * read from the two databases, made into HTML and written into webHtml_; the page answers with
 * command links that choose a code, drop the choice or open the sentence window. The chosen code
 * is kept in selectedErrCode_, which the list button reads and both loading and unloading clear.
 */
#include "records/ui/frmErrList.h"

#include "checking/ui/frmMain.h"
#include "platform/WaitUntil.h"
#include "records/ErrListPage.h"
#include "records/ErrorStatistics.h"
#include "records/ui/ErrStatsPictures.h"
#include "records/ui/frmErrSentence.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {

frmErrList::frmErrList() : SkinnedWindow(&App().windows.ErrListOpen) {
  setObjectName("frmErrList");
  setWindowTitle(QStringLiteral(u"錯誤統計"));
  SetBackground(ErrStatsPicture("errlist_background"));
  webHtml_ = new BrowserControl(this);
  webHtml_->setObjectName("webHtml");
  PlaceTwips(webHtml_, 90, 510, 7185, 5355);
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this, &frmErrList::webHtml_BeforeNavigate2);
  picButton_ =
      new SkinButton(Background(), ErrStatsPicture("errlist_button_off"),
                     ErrStatsPicture("errlist_button_over"), ErrStatsPicture("errlist_button_on"));
  picButton_->setObjectName("picButtons0");
  PlaceTwips(picButton_, 4080, 6060, 2400, 510);
  connect(picButton_, &SkinButton::clicked, this, [this] { picButtons_Click(0); });
  imgClose_ = AddCloseButton(6720, 75);
  imgClose_->setToolTip(QStringLiteral("關閉"));
}

frmErrList::~frmErrList() = default;

void frmErrList::Form_Load() {
  MarkLoaded();
  selectedErrCode_.clear();
  SetMouseIconHand();
  CenterForm(this);
  BeginStandardFadeIn();
}

// closeForm clears ErrListOpen while the window is still loaded, so the two tests disagree during
// the fade-out. Unloading then ends the old fade before a fresh load begins.
void frmErrList::LoadUnlessOpen() {
  // A window fading out after its close box is as good as unloaded.
  if (IsLoaded() && App().windows.ErrListOpen) return;
  Unload();
  Form_Load();
}

void frmErrList::ShowWindow() {
  LoadUnlessOpen();
  show();
  raise();
  activateWindow();
}

void frmErrList::GetHtmlListAllErrType() {
  if (building_) return;
  // Set before events first run below: a menu click handled during the build would otherwise start
  // a second one, which would park a bar already parked and could take that place for the one to
  // return to.
  building_ = true;
  LoadUnlessOpen();
  frmMain& bar = MainBar();
  const double barLeft = ParkWindow(&bar);
  Prompts().ProgressMsgBox("3005", 0, "OK", "0");
  LetEventsRun();
  webHtml_->Navigate(QStringLiteral("about:blank"));

  const Environment& env = App().env;
  const ErrorStatistics statistics = ReadErrorStatistics(
      env.ErrTypeDbConnectString, env.UserDbConnectString, [] { LetEventsRun(); });
  // Unreadable records show as an empty table, like a learner without
  // mistakes; nothing the learner could do about it fits a message.
  if (!statistics.ok) qWarning("The error catalogue or the learner's records could not be read.");
  webHtml_->WritePage(BuildErrListPage(
      statistics.categories,
      {ErrStatsPictureDataUrl("folder-off"), ErrStatsPictureDataUrl("folder-on")}));

  Prompts().closeForm();
  LetEventsRun();
  // Each path past the guard must reach these last steps. An early return added above would leave
  // the main bar parked and building_ set, and later calls would do nothing.
  UnparkWindow(&bar, barLeft);
  building_ = false;
}

void frmErrList::picButtons_Click(int index) {
  if (index != 0) return;
  if (!selectedErrCode_.isEmpty()) {
    // The button sends the browser the same kind of command link as the page does, so opening the
    // sentences stays in webHtml_BeforeNavigate2.
    webHtml_->Navigate(ErrCodeLink(kErrCodeCommand, selectedErrCode_));
    return;
  }
  Prompts().MessageBox("22", 1, "OK", "0");
}

void frmErrList::picButtonsResetImage() {
  imgClose_->ResetImage();
  picButton_->ResetImage();
}

void frmErrList::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  SetHandCursor(picButton_);
}

void frmErrList::closeForm() {
  StartFadeOut();
  App().windows.ErrListOpen = false;
}

void frmErrList::webHtml_BeforeNavigate2(const QString& url, bool fromTrustedOrigin) {
  if (!fromTrustedOrigin) return;
  const ErrListLink link = ReadErrListLink(url);
  switch (link.kind) {
    case ErrListLink::Kind::ShowSentences: {
      frmErrSentence& sentences = ErrSentenceWindow();
      // The sentences are written before the window is shown, and the chosen code stays as it was.
      sentences.ShowErrSentence(link.code);
      sentences.ShowWindow();
      break;
    }
    case ErrListLink::Kind::ChooseCode:
      selectedErrCode_ = link.code;
      break;
    case ErrListLink::Kind::ClearChoice:
      selectedErrCode_.clear();
      break;
    case ErrListLink::Kind::None:
      break;
  }
}

void frmErrList::OnUnload() { selectedErrCode_.clear(); }

namespace {
frmErrList* theWindow = nullptr;
}  // namespace

frmErrList& ErrListWindow() {
  if (!theWindow) theWindow = new frmErrList;
  return *theWindow;
}

void ReleaseErrListWindow() {
  delete theWindow;
  // Cleared so that a later ErrListWindow call makes a new window instead of returning the deleted
  // one.
  theWindow = nullptr;
}

}  // namespace vm
