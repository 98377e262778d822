#include "records/ui/frmErrSentence.h"

#include <algorithm>

#include "checking/ui/CheckingPictures.h"
#include "records/ErrSentencePage.h"
#include "records/ui/ErrStatsPictures.h"
#include "startup/AppState.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

// Sizes in twips. The width rule of this window counts a frame this much
// wider than the page; the window draws no frame, so the window, the page
// and the title strip above it are equally wide. The page is shorter than
// the window by the title strip's height and kPageHeightMargin.
constexpr double kTitleWidth = 7260;
constexpr double kTitleHeight = 465;
constexpr double kPageWidthMargin = 120;
constexpr double kPageHeightMargin = 150;
constexpr double kDesignHeight = kTitleHeight + 6435 + kPageHeightMargin;
constexpr int kMaxHeightPixels = 650;

}  // namespace

frmErrSentence::frmErrSentence() : SkinnedWindow(&App().windows.ErrSentenceOpen) {
  setObjectName("frmErrSentence");
  setWindowTitle(QStringLiteral(u"犯錯句子"));
  imgBG_ = new QLabel(this);
  imgBG_->setObjectName("imgBG");
  imgBG_->setPixmap(ErrStatsPicture("errsentence_background"));
  PlaceTwips(imgBG_, 0, 450, 7665, 6900);
  webMain_ = new BrowserControl(this);
  webMain_->setObjectName("webMain");
  PlaceTwips(webMain_, 0, 450, 7275, 6435);
  picBackground_ = new QLabel(this);
  picBackground_->setObjectName("picBackground");
  picBackground_->setPixmap(ErrStatsPicture("errsentence_title"));
  PlaceTwips(picBackground_, 0, 0, kTitleWidth, kTitleHeight);
  imgClose_ = new SkinButton(picBackground_, ExitPicture(0), ExitPicture(1), ExitPicture(1));
  imgClose_->setObjectName("imgClose");
  imgClose_->setToolTip(QStringLiteral("關閉"));
  MoveTwips(imgClose_, 6780, 30);
  connect(imgClose_, &SkinButton::clicked, this, &frmErrSentence::closeForm);
  resize(PixelSize(kTitleWidth, kDesignHeight));
}

frmErrSentence::~frmErrSentence() = default;

void frmErrSentence::Form_Load() {
  MarkLoaded();
  // Every load starts from the design size, which is also the least.
  resize(PixelSize(kTitleWidth, kDesignHeight));
  minWidth_ = WidthTwips(picBackground_) + kPageWidthMargin;
  minHeight_ = HeightTwips(this);
  Form_Resize();
  webMain_->Navigate(QStringLiteral("about:blank"));
  SetHandCursor(imgClose_);
  CenterForm(this);
  BeginStandardFadeIn();
}

void frmErrSentence::LoadUnlessOpen() {
  // A window fading out after its close box is as good as unloaded.
  if (IsLoaded() && App().windows.ErrSentenceOpen) return;
  Unload();
  Form_Load();
}

void frmErrSentence::ShowWindow() {
  LoadUnlessOpen();
  show();
  raise();
  activateWindow();
}

void frmErrSentence::ShowErrSentence(const QString& errcode) {
  LoadUnlessOpen();
  const std::optional<QStringList> sentences =
      ReadErrSentences(App().env.UserDbConnectString, errcode);
  if (!sentences) qWarning("The learner's sentences could not be read.");
  webMain_->WritePage(
      BuildErrSentencePage(sentences.value_or(QStringList()), CheckingPictureDataUrl("bg450")));
}

void frmErrSentence::closeForm() {
  StartFadeOut();
  App().windows.ErrSentenceOpen = false;
}

void frmErrSentence::resizeEvent(QResizeEvent* event) {
  SkinnedWindow::resizeEvent(event);
  Form_Resize();
}

void frmErrSentence::Form_Resize() {
  if (minWidth_ <= 0) return;  // not loaded yet
  const double maxHeight = kMaxHeightPixels * kTwipsPerPixel;
  const double height = std::min(std::max(HeightTwips(this), minHeight_), maxHeight);
  const double pageWidth = minWidth_ - kPageWidthMargin;
  const QSize wanted = PixelSize(pageWidth, height);
  if (size() != wanted) resize(wanted);
  webMain_->resize(PixelSize(pageWidth, height - kTitleHeight - kPageHeightMargin));
}

void frmErrSentence::OnUnload() {
  minWidth_ = 0;
  minHeight_ = 0;
}

namespace {
frmErrSentence* theWindow = nullptr;
}  // namespace

frmErrSentence& ErrSentenceWindow() {
  if (!theWindow) theWindow = new frmErrSentence;
  return *theWindow;
}

void ReleaseErrSentenceWindow() {
  delete theWindow;
  theWindow = nullptr;
}

}  // namespace vm
