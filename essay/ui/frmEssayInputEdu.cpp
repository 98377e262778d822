/*
 * Holds the two topic pages and the buttons of the topic chooser, while chooser_ builds the pages
 * and handles their links. Both browser controls stay alive side by side, and ShowPageLayout swaps
 * them by moving one into view and the other far to the right. Form_Load has chooser_ build the
 * lists before SetDefaultValue picks the layout for the edition. Form_Load also saves the main
 * bar's top, which OnFadedOut puts back before it unloads the window.
 */
#include "essay/ui/frmEssayInputEdu.h"

#include "checking/ui/frmMain.h"
#include "essay/ui/TopicsArt.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

// Left edges in twips for the page in view and the one put away. A page in view ends at 90 + 11055
// = 11145, well short of 20000.
constexpr double kInView = 90;
constexpr double kOutOfView = 20000;

QPixmap picture(const QString& name) { return ArtPixmap(TopicsArtPictures(), name); }

}  // namespace

// chooser_ is given this window as its view before the controls exist, so the constructor of
// TopicChooser must not call the view.
frmEssayInputEdu::frmEssayInputEdu()
    : SkinnedWindow(&App().windows.EssayInputEduOpen), chooser_(*this) {
  setObjectName("frmEssayInputEdu");
  setWindowTitle(QStringLiteral(u"短文寫作"));
  SetBackground(picture("topics_background"));
  webHtml_ = new BrowserControl(this);
  webHtml_->setObjectName("webHtml");
  PlaceTwips(webHtml_, 90, 510, 11055, 7815);
  webHtml2_ = new BrowserControl(this);
  webHtml2_->setObjectName("webHtml2");
  // The left edge 450 holds only until ShowPageLayout moves the control to kInView or kOutOfView.
  PlaceTwips(webHtml2_, 450, 510, 11055, 7815);
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool trusted) {
            // Each control names its own page, so chooser_ knows which list a link came from.
            chooser_.HandleLink(TopicPage::Assignments, url, trusted);
          });
  connect(webHtml2_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool trusted) {
            chooser_.HandleLink(TopicPage::OwnTopics, url, trusted);
          });
  // The pointer over a page gives the buttons their normal pictures back.
  for (BrowserControl* control : {webHtml_, webHtml2_}) {
    connect(control, &BrowserControl::StatusTextChanged, this, [this] { picButtonsResetImage(); });
  }

  lblMessage_ = new QLabel(Background());
  lblMessage_->setObjectName("lblMessage");
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(15);
  lblMessage_->setFont(font);
  lblMessage_->setStyleSheet(QStringLiteral("color: #FFCC00; background: transparent;"));
  // The hint is longer than its design width; it may run on to the right.
  PlaceTwips(lblMessage_, 270, 8460, 6000, 255);

  const std::array<double, 3> lefts{2880, 5610, 8670};
  for (int i = 0; i < 3; ++i) {
    picButtons_[i] =
        new SkinButton(Background(), picture(TopicsButtonPictureName("chooser", i, "off")),
                       picture(TopicsButtonPictureName("chooser", i, "over")),
                       picture(TopicsButtonPictureName("chooser", i, "on")));
    picButtons_[i]->setObjectName(QString("picButtons%1").arg(i));
    PlaceTwips(picButtons_[i], lefts[i], 8400, 2400, 510);
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }
  imgClose_ = AddCloseButton(10650, 90);
  imgClose_->setToolTip(QStringLiteral("關閉"));
}

frmEssayInputEdu::~frmEssayInputEdu() = default;

void frmEssayInputEdu::ShowWindow() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
}

// The window is shown before the lists are built, so it is already up while chooser_ works.
// SetDefaultValue must stay last: its layout decides the final state of button 2, which
// ShowButtonsAfterBuild shows.
void frmEssayInputEdu::Form_Load() {
  MarkLoaded();
  SetMouseIconHand();
  CenterForm(this);
  BeginStandardFadeIn();
  show();
  if (App().env.EditionCode == u"VLQ") chooser_.GetWorkList();
  // Taken before the own topics are built; OnFadedOut returns the bar to this height, whatever
  // moves it later.
  savedMainTop_ = TopTwips(&MainBar());
  chooser_.GetSelfEssayList();
  SetDefaultValue();
}

// Levels the two pages, then picks the first one by edition: VLM starts with the own topics, VLQ
// with the assignments. Any other code leaves the pages where they stand.
void frmEssayInputEdu::SetDefaultValue() {
  lblMessage_->setText(QStringLiteral("若您只想自行練短文，請點取上面標籤頁《自定題目》"));
  SetTopTwips(webHtml2_, TopTwips(webHtml_));
  const QString& edition = App().env.EditionCode;
  if (edition == u"VLM") {
    ShowPageLayout(TopicPage::OwnTopics);
  } else if (edition == u"VLQ") {
    ShowPageLayout(TopicPage::Assignments);
  }
}

void frmEssayInputEdu::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  for (SkinButton* button : picButtons_) SetHandCursor(button);
}

// Button 2 starts the fade-out before it opens the own-topic dialog. The hook for that dialog may
// be unset, and calling an empty std::function would throw, so it is tested first.
void frmEssayInputEdu::picButtons_Click(int index) {
  switch (index) {
    case 0:
      chooser_.StartPractice();
      break;
    case 1:
      closeForm();
      break;
    case 2:
      closeForm();
      if (const auto& show = chooser_.Seams().ShowOwnTopicDialog) show();
      break;
    default:
      break;
  }
}

BrowserControl* frmEssayInputEdu::Page(TopicPage page) const {
  return page == TopicPage::Assignments ? webHtml_ : webHtml2_;
}

void frmEssayInputEdu::BlankPage(TopicPage page) {
  Page(page)->Navigate(QStringLiteral("about:blank"));
}

// Events run after the write so that the control can take the page in before the caller goes on.
void frmEssayInputEdu::WritePage(TopicPage page, const QString& html) {
  Page(page)->WritePage(html);
  LetEventsRun();
}

void frmEssayInputEdu::ShowButtonsAfterBuild() {
  picButtons_[0]->hide();
  picButtons_[1]->hide();
  picButtons_[2]->show();
}

// Only positions change, so both pages keep their content and switching needs no rebuild. The
// new-topic button goes with the own topics, the hint with the assignments.
void frmEssayInputEdu::ShowPageLayout(TopicPage page) {
  const bool assignments = page == TopicPage::Assignments;
  SetLeftTwips(webHtml_, assignments ? kInView : kOutOfView);
  SetLeftTwips(webHtml2_, assignments ? kOutOfView : kInView);
  picButtons_[2]->setVisible(!assignments);
  lblMessage_->setVisible(assignments);
}

// Works apart from ShowPageLayout: a hidden page stays hidden even when the layout moves it into
// view.
void frmEssayInputEdu::SetPageHidden(TopicPage page, bool hidden) {
  Page(page)->setVisible(!hidden);
}

// Moves the whole window and not a page. It stays loaded, so its pages and the state of chooser_
// are kept.
void frmEssayInputEdu::MoveOutOfView() {
  SetLeftTwips(this, kOutOfView);
  show();
}

void frmEssayInputEdu::closeForm() { StartFadeOut(); }

void frmEssayInputEdu::picButtonsResetImage() {
  imgClose_->ResetImage();
  for (SkinButton* button : picButtons_) button->ResetImage();
}

// Events run before Unload so that the main bar can redraw in its old place first.
void frmEssayInputEdu::OnFadedOut() {
  // The end of the fade-out: the main bar's input is emptied and the bar
  // goes back to where it stood when the chooser opened.
  frmMain& bar = MainBar();
  bar.SetInputText(QString());
  SetTopTwips(&bar, savedMainTop_);
  LetEventsRun();
  Unload();
}

// The same controls serve the next load, so a page hidden by SetPageHidden must be made visible
// again here, or it would still be hidden then.
void frmEssayInputEdu::OnUnload() {
  chooser_.Reset();
  for (BrowserControl* control : {webHtml_, webHtml2_}) {
    control->setVisible(true);
    control->Navigate(QStringLiteral("about:blank"));
  }
}

}  // namespace vm
