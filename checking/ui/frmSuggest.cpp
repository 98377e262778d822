#include "checking/ui/frmSuggest.h"

#include <QGuiApplication>
#include <QScreen>

#include "checking/bar/SuggestChoice.h"
#include "checking/bar/SuggestList.h"
#include "checking/bar/SuggestPage.h"
#include "checking/bar/SuggestPlace.h"
#include "checking/ui/CheckingPictures.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

const QColor kChosenCaption(255, 255, 0);
const QColor kOtherCaption(255, 255, 255);

// Places of the controls in twips.
constexpr int kTabTop = 540;
constexpr std::array<int, 2> kTabLeft{60, 1575};
constexpr int kPagesTop = 1020;
// The width rule of the pop-up counts a frame this much wider than the pages;
// the window draws no frame, so it is as wide as its pages (the title picture
// is 20 twips wider and its right edge is cut). The pages are shorter than
// the window by the title picture's height and kPageHeightMargin.
constexpr int kPageWidthMargin = 120;
constexpr int kPageHeightMargin = 150;

SuggestPagePictures pagePictures() {
  return {CheckingPictureDataUrl("bg450"), CheckingPictureDataUrl("btnok_off"),
          CheckingPictureDataUrl("btnok_over"), CheckingPictureDataUrl("btnok_on")};
}

void setCaptionColour(QLabel* caption, const QColor& colour) {
  QPalette palette = caption->palette();
  palette.setColor(QPalette::WindowText, colour);
  caption->setPalette(palette);
}

}  // namespace

frmSuggest::frmSuggest() : SkinnedWindow(&App().windows.SuggestOpen) {
  setObjectName("frmSuggest");
  setWindowTitle(QStringLiteral(u"Velmora 造句建議"));
  imgBG_ = new QLabel(this);
  imgBG_->setObjectName("imgBG");
  imgBG_->setPixmap(CheckingPicture("suggest_background"));
  PlaceTwips(imgBG_, 0, kPagesTop, 6285, 6750);
  imgCapBG_ = new QLabel(this);
  imgCapBG_->setObjectName("imgCapBG");
  imgCapBG_->setPixmap(CheckingPicture("suggest_tab_strip"));
  PlaceTwips(imgCapBG_, 0, 480, 6285, 540);
  linCap_ = new QFrame(this);
  linCap_->setObjectName("linCap");
  linCap_->setStyleSheet("background-color: #404040;");
  PlaceTwips(linCap_, -60, 990, 7485, 15);

  QFont captionFont(QStringLiteral("新細明體"));
  captionFont.setPointSizeF(11.25);
  for (int i = 0; i < 2; ++i) {
    const QPixmap off = CheckingPicture("suggest_tab_off");
    picTab_[i] = new SkinButton(this, off, off, off);
    picTab_[i]->setObjectName(QStringLiteral("picTab%1").arg(i));
    MoveTwips(picTab_[i], kTabLeft[i], kTabTop);
    // A click on the caption is a click on the tab: the caption lets the
    // mouse through to it.
    lblTab_[i] = new QLabel(picTab_[i]);
    lblTab_[i]->setObjectName(QStringLiteral("lblTab%1").arg(i));
    lblTab_[i]->setAlignment(Qt::AlignCenter);
    lblTab_[i]->setFont(captionFont);
    lblTab_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceTwips(lblTab_[i], 30, 150, 1425, 225);
    connect(picTab_[i], &SkinButton::clicked, this, [this, i] {
      learnerChoseTab_ = true;
      picTab_Click(i);
    });

    webMain_[i] = new BrowserControl(this);
    webMain_[i]->setObjectName(QStringLiteral("webMain%1").arg(i));
    PlaceTwips(webMain_[i], 0, kPagesTop, 5385, 1455);
    connect(webMain_[i], &BrowserControl::PseudoUrlClicked, this,
            [i](const QString& url, bool trusted) {
              if (trusted) ChooseSuggestion(i, url);
            });
  }

  picBackground_ = new QLabel(this);
  picBackground_->setObjectName("picBackground");
  picBackground_->setPixmap(CheckingPicture("suggest_title"));
  PlaceTwips(picBackground_, 0, 0, suggest::kTitleWidth, suggest::kTitleHeight);
  imgClose_ = new SkinButton(picBackground_, ExitPicture(0), ExitPicture(1), ExitPicture(1));
  imgClose_->setObjectName("imgClose");
  imgClose_->setToolTip(QStringLiteral("關閉"));
  MoveTwips(imgClose_, 4860, 30);
  connect(imgClose_, &SkinButton::clicked, this, &frmSuggest::imgClose_Click);

  resize(PixelSize(suggest::kDesignWidth, suggest::kDesignHeight));
}

frmSuggest::~frmSuggest() = default;

QWidget* frmSuggest::picTab(int index) const { return picTab_[index]; }

void frmSuggest::Form_Load() {
  MarkLoaded();
  // Every load starts from the design size.
  minWidth_ = TwipsFromPixels(picBackground_->width()) + 100;
  minHeight_ = suggest::kDesignHeight;
  resize(PixelSize(suggest::kDesignWidth, suggest::kDesignHeight));
  for (BrowserControl* page : webMain_) page->Navigate(QStringLiteral("about:blank"));
  SetMouseIconHand();
  SetDefaultValue();
  SetFormOpacity(this, App().windows.FormAlphaMax);
  // A third of the free space from the top-left, from the design size;
  // beside the result page when one is shown.
  MoveTwips(this, (ScreenWidthTwips() - suggest::kDesignWidth) / 3,
            (ScreenHeightTwips() - suggest::kDesignHeight) / 3);
  PlaceBesideTheResultPage();
  BeginStandardFadeIn();
}

void frmSuggest::PlaceBesideTheResultPage() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !App().windows.BrowserOpen || !frmBrowser().isVisible()) return;
  // The size the pop-up has once shown (the size rules narrow the design).
  Form_Resize();
  move(SuggestPlace(screen->geometry(), frmBrowser().frameGeometry(), frameGeometry().size(),
                    suggest::kMaxHeightPixels));
}

void frmSuggest::ShowWindow() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
}

void frmSuggest::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  for (SkinButton* tab : picTab_) SetHandCursor(tab);
}

void frmSuggest::SetDefaultValue() {
  lblTab_[0]->setText(QStringLiteral("搭配詞"));
  lblTab_[1]->setText(QStringLiteral("近似詞"));
  learnerChoseTab_ = false;
  SelectTab(0);
}

void frmSuggest::ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin) {
  const int tab = kind == QLatin1String("COL") ? 0 : kind == QLatin1String("SYN") ? 1 : -1;
  const QList<SuggestRow> rows = SuggestRows(kind, list, origin);
  if (tab < 0) return;

  webMain_[tab]->WritePage(BuildSuggestPage(rows, pagePictures()));
  picTab_[tab]->show();
  KeepVisibleTabChosen();
  LetEventsRun();
  const qint32 wanted = SuggestHeightTwips(static_cast<qint32>(rows.size()));
  if (wanted > HeightTwips(this)) resize(width(), PixelsFromTwips(wanted));
  LetEventsRun();
}

void frmSuggest::HideTabs() {
  for (SkinButton* tab : picTab_) tab->hide();
}

void frmSuggest::picTab_Click(int index) {
  if (index != 0 && index != 1) return;
  SelectTab(index);
}

void frmSuggest::SelectTab(int index) {
  const int other = 1 - index;
  const QPixmap on = CheckingPicture("suggest_tab_on");
  const QPixmap off = CheckingPicture("suggest_tab_off");
  picTab_[other]->SetPictures(off, off, off);
  setCaptionColour(lblTab_[other], kOtherCaption);
  picTab_[index]->SetPictures(on, on, on);
  setCaptionColour(lblTab_[index], kChosenCaption);
  chosenTab_ = index;
  LetEventsRun();
  webMain_[other]->hide();
  webMain_[index]->show();
  webMain_[index]->raise();
  LetEventsRun();
}

void frmSuggest::KeepVisibleTabChosen() {
  // Before the learner has picked a tab, a page whose tab picture is hidden
  // is never the one in front.
  if (learnerChoseTab_ || picTab_[chosenTab_]->isVisibleTo(this)) return;
  const int other = 1 - chosenTab_;
  if (picTab_[other]->isVisibleTo(this)) SelectTab(other);
}

void frmSuggest::imgClose_Click() {
  StartFadeOut();
  App().windows.SuggestOpen = false;
}

void frmSuggest::resizeEvent(QResizeEvent* event) {
  SkinnedWindow::resizeEvent(event);
  Form_Resize();
}

void frmSuggest::Form_Resize() {
  if (minWidth_ <= 0) return;  // not loaded yet
  const double height = FittedSuggestHeight(HeightTwips(this), minHeight_, kTwipsPerPixel);
  const double pageWidth = minWidth_ - kPageWidthMargin;
  const QSize wanted = PixelSize(pageWidth, height);
  if (size() != wanted) resize(wanted);
  const double pageHeight = height - suggest::kTitleHeight - kPageHeightMargin;
  for (BrowserControl* page : webMain_) page->resize(PixelSize(pageWidth, pageHeight));
}

void frmSuggest::OnUnload() {
  // The next load starts from the design: both tab pictures there.
  minWidth_ = 0;
  minHeight_ = 0;
  for (SkinButton* tab : picTab_) tab->show();
}

namespace {
frmSuggest* theWindow = nullptr;
}  // namespace

frmSuggest& SuggestWindow() {
  if (!theWindow) theWindow = new frmSuggest;
  return *theWindow;
}

void ReleaseSuggestWindow() {
  delete theWindow;
  theWindow = nullptr;
}

}  // namespace vm
