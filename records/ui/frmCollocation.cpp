/*
 * Runs a lookup window with four tabs: two free text searches on web sites, a collocation query
 * and a similar word query. The word queries go through engine_; collocations come back through
 * ShowCollocations into a list on the third tab, and similar words through ShowSimilarWordsPage
 * into the browser window. A chosen collocation can then be searched on the web like the free
 * texts, through picSearchs_Click. The window loads its defaults on first need, from whichever
 * public method is called first, and OnUnload resets the state that must not reach the next load.
 */
#include "records/ui/frmCollocation.h"

#include <QKeyEvent>

#include "checking/ui/frmMain.h"
#include "platform/WaitUntil.h"
#include "records/lookup/CollectItems.h"
#include "records/lookup/LookupOptions.h"
#include "records/ui/LookupArt.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/TextUtils.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "startup/ui/browser/ExternalBrowser.h"

namespace vm {
namespace {

using namespace lookup;

constexpr int kFreewordLength = 120;
constexpr int kKeywordLength = 20;
constexpr int kArrowTickMs = 500;
// The arrow blinks seven times, then stays.
constexpr int kArrowBlinks = 7;
// Lies outside the tab range 0 to 3, so Form_Activate can tell that no tab has been chosen since
// loading.
constexpr int kNoTab = 99;

// The tab strip, and the panels right under it a little to its left.
constexpr int kTabsLeft = 12;
constexpr int kTabsTop = 42;
// 12 - 10 = 2 pixels. The panel width takes this off twice, so the same margin stays free on the
// right.
constexpr int kPanelLeft = kTabsLeft - 10;  // 150 twips
constexpr int kPanelTop = kTabsTop + kTabHeight;
constexpr int kPanelWidth = kWidth - 2 * kPanelLeft;
constexpr int kPanelHeight = kHeight - kPanelTop - 12;

// Places inside a panel.
constexpr int kMargin = 18;
constexpr int kFieldWidth = 240;
constexpr int kFieldHeight = 26;
constexpr int kButtonLeft = 270;

const char16_t* const kHints[] = {u"輸入中文字串，幫您找出符合該中文意思的英文表達語或句子...",
                                  u"輸入英文字串，幫您找出含此字串的例句..."};
// The order matters: a position in this table is the number handed to PartnerChoiceFor,
// CollocationCode and SimilarWordCode.
const char16_t* const kWordParts[] = {u"名詞", u"動詞", u"形容詞"};
// Positions here match the entries of PartnerChoice::enabled and the second argument of
// CollocationCode.
const char16_t* const kPartnerParts[] = {u"動詞", u"副詞", u"形容詞", u"介系詞"};

const QString kPanelStyle = QStringLiteral(
    "QLabel, QRadioButton { color: #ECF0F6; }"
    "QRadioButton:disabled { color: #7A8290; }");

QPixmap picture(const QString& name) { return ArtPixmap(LookupArtPictures(), name); }

}  // namespace

frmCollocation::frmCollocation()
    : SkinnedWindow(&App().windows.CollocationOpen),
      engine_(*this, tmrEngineResponse_),
      opener_([](const QUrl& address) { OpenInExternalBrowser(address); }) {
  setObjectName("frmCollocation");
  setWindowTitle(QStringLiteral(u"造句幫手"));
  SetBackground(picture("lookup_background"));
  QWidget* background = Background();

  lblCaps_ = new QLabel(background);
  lblCaps_->setObjectName("lblCaps");
  lblCaps_->setGeometry(130, 8, 220, 20);
  lblCaps_->setStyleSheet("color: #BEC6D2;");
  // The position is given in twips, 15 to a pixel, so 6 * 15 means 6 pixels from the top.
  imgClose_ = AddCloseButton((kWidth - 40) * 15, 6 * 15);
  imgClose_->setToolTip(QStringLiteral("關閉"));

  for (int i = 0; i < 4; ++i) {
    // The same picture serves all three button states, so a tab does not react to the mouse;
    // picTabs_Click swaps the pictures to mark the chosen tab.
    picTabs_[i] = new SkinButton(background, picture(LookupTabPictureName(i, false)),
                                 picture(LookupTabPictureName(i, false)),
                                 picture(LookupTabPictureName(i, false)));
    picTabs_[i]->setObjectName(QStringLiteral("picTabs%1").arg(i));
    picTabs_[i]->move(kTabsLeft + i * (kTabWidth + 2), kTabsTop);
    connect(picTabs_[i], &SkinButton::clicked, this, [this, i] { picTabs_Click(i); });
  }
  // The panels must be built before the loops below, which name and connect buttons, boxes and
  // lists that the Build methods create.
  picFormTabs_[0] = BuildTextPanel(0);
  picFormTabs_[1] = BuildTextPanel(1);
  picFormTabs_[2] = BuildCollocationPanel();
  picFormTabs_[3] = BuildSimilarPanel();
  for (int i = 0; i < 4; ++i) {
    picFormTabs_[i]->setObjectName(QStringLiteral("picFormTabs%1").arg(i));
    picFormTabs_[i]->setStyleSheet(kPanelStyle);
    picFormTabs_[i]->hide();
  }
  for (int i = 0; i < 3; ++i) {
    picButtons_[i]->setObjectName(QStringLiteral("picButtons%1").arg(i));
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }
  for (int i = 0; i < 2; ++i) {
    txtKeyword_[i]->setObjectName(QStringLiteral("txtKeyword%1").arg(i));
    txtKeyword_[i]->installEventFilter(this);
  }
  for (int i = 0; i < 3; ++i) {
    cboWebSource_[i]->setObjectName(QStringLiteral("cboWebSource%1").arg(i));
    // Passes each change on to webSources_ at once, so a search uses the site shown in its list.
    connect(cboWebSource_[i], &QComboBox::currentIndexChanged, this,
            [this, i](int index) { webSources_.Select(i, index); });
  }

  tmrArrow_.setInterval(kArrowTickMs);
  connect(&tmrArrow_, &QTimer::timeout, this, &frmCollocation::tmrArrow_Timer);
}

frmCollocation::~frmCollocation() = default;

// Builds the panel of tab 0 or 1. The index also picks the web source set and the text that
// picSearchs_Click reads. Child places are relative to the panel, which gets its own geometry in
// SetDefaultValue.
QWidget* frmCollocation::BuildTextPanel(int index) {
  auto* panel = new QWidget(Background());
  lblMessage_[index] = new QLabel(panel);
  lblMessage_[index]->setObjectName(QStringLiteral("lblMessage%1").arg(index));
  lblMessage_[index]->setWordWrap(true);
  lblMessage_[index]->setGeometry(kMargin, 14, kPanelWidth - 2 * kMargin, 40);
  txtFreeword_[index] = MakeTextBox(panel, kFreewordLength);
  txtFreeword_[index]->setObjectName(QStringLiteral("txtFreeword%1").arg(index));
  txtFreeword_[index]->setGeometry(kMargin, 60, kPanelWidth - 2 * kMargin, kFieldHeight);
  cboWebSource_[index] = new QComboBox(panel);
  cboWebSource_[index]->setGeometry(kMargin, 102, kFieldWidth, kFieldHeight);
  picSearchs_[index] = MakeButton(panel, 0, QStringLiteral("搜尋"));
  picSearchs_[index]->setObjectName(QStringLiteral("picSearchs%1").arg(index));
  picSearchs_[index]->move(kButtonLeft, 100);
  connect(picSearchs_[index], &SkinButton::clicked, this,
          [this, index] { picSearchs_Click(index); });
  return panel;
}

QWidget* frmCollocation::BuildCollocationPanel() {
  auto* panel = new QWidget(Background());
  txtKeyword_[0] = MakeTextBox(panel, kKeywordLength);
  txtKeyword_[0]->setGeometry(kMargin, 14, kFieldWidth, kFieldHeight);
  picButtons_[0] = MakeButton(panel, 1, QStringLiteral("搭配詞查詢"));
  picButtons_[0]->move(kButtonLeft, 12);

  auto* wordCaption = new QLabel(QStringLiteral("單字詞性："), panel);
  wordCaption->setGeometry(kMargin, 54, 80, 22);
  // Qt would treat all radio buttons under one parent as a single exclusive set. The two groups
  // let a word part and a partner part be checked at the same time.
  groupPara1_ = new QButtonGroup(panel);
  for (int i = 0; i < 3; ++i) {
    optPara1_[i] = MakeOption(panel, groupPara1_, QString::fromUtf16(kWordParts[i]));
    optPara1_[i]->setGeometry(100 + i * 80, 54, 76, 22);
    // Qt emits clicked for the user's clicks but not for setChecked, so optPara1_Click can check
    // the button itself without being called again.
    connect(optPara1_[i], &QRadioButton::clicked, this, [this, i] { optPara1_Click(i); });
  }
  auto* partnerCaption = new QLabel(QStringLiteral("搭配詞性："), panel);
  partnerCaption->setGeometry(kMargin, 82, 80, 22);
  groupPara2_ = new QButtonGroup(panel);
  for (int i = 0; i < 4; ++i) {
    optPara2_[i] = MakeOption(panel, groupPara2_, QString::fromUtf16(kPartnerParts[i]));
    optPara2_[i]->setGeometry(100 + i * 72, 82, 70, 22);
  }

  cboCollect_ = new QComboBox(panel);
  cboCollect_->setObjectName("cboCollect");
  cboCollect_->setGeometry(kMargin, 124, 300, kFieldHeight);
  // Qt emits activated only for a choice by the user, so ShowCollocations calls cboCollect_Click
  // itself after filling the list.
  connect(cboCollect_, &QComboBox::activated, this, [this] { cboCollect_Click(); });
  imgArrow_ = new QLabel(panel);
  imgArrow_->setObjectName("imgArrow");
  imgArrow_->setPixmap(picture("lookup_arrow"));
  imgArrow_->setGeometry(326, 128, 24, 18);
  lblCollectMessage_ = new QLabel(panel);
  lblCollectMessage_->setObjectName("lblCollectMessage");
  lblCollectMessage_->setGeometry(kMargin, 164, kPanelWidth - 2 * kMargin, 24);
  lblSourceCap_ = new QLabel(QStringLiteral("資料來源："), panel);
  lblSourceCap_->setObjectName("lblSourceCap");
  lblSourceCap_->setGeometry(kMargin, 200, 80, 24);
  // Web source set 2 belongs to the example search, sets 0 and 1 to the free text tabs.
  cboWebSource_[2] = new QComboBox(panel);
  cboWebSource_[2]->setGeometry(100, 198, 160, kFieldHeight);
  picButtons_[2] = MakeButton(panel, 1, QStringLiteral("查看例句"));
  picButtons_[2]->move(kButtonLeft, 196);
  return panel;
}

QWidget* frmCollocation::BuildSimilarPanel() {
  auto* panel = new QWidget(Background());
  txtKeyword_[1] = MakeTextBox(panel, kKeywordLength);
  txtKeyword_[1]->setGeometry(kMargin, 14, kFieldWidth, kFieldHeight);
  picButtons_[1] = MakeButton(panel, 0, QStringLiteral("近似詞查詢"));
  picButtons_[1]->move(kButtonLeft, 12);
  auto* caption = new QLabel(QStringLiteral("單字詞性："), panel);
  caption->setGeometry(kMargin, 54, 80, 22);
  groupPara3_ = new QButtonGroup(panel);
  for (int i = 0; i < 3; ++i) {
    optPara3_[i] = MakeOption(panel, groupPara3_, QString::fromUtf16(kWordParts[i]));
    optPara3_[i]->setGeometry(100 + i * 80, 54, 76, 22);
  }
  return panel;
}

SkinButton* frmCollocation::MakeButton(QWidget* parent, int pictureSet, const QString& caption) {
  auto* button = new SkinButton(parent, picture(LookupButtonPictureName(pictureSet, "off")),
                                picture(LookupButtonPictureName(pictureSet, "over")),
                                picture(LookupButtonPictureName(pictureSet, "on")));
  // The caption lets the mouse through to its picture.
  auto* label = new QLabel(caption, button);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(0, 0, kButtonWidth, kButtonHeight);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setStyleSheet("color: #FFFFFF; font-weight: bold;");
  return button;
}

QLineEdit* frmCollocation::MakeTextBox(QWidget* parent, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(maxLength);
  return box;
}

QRadioButton* frmCollocation::MakeOption(QWidget* parent, QButtonGroup* group,
                                         const QString& caption) {
  // The caption is the option's own label: a click on it chooses the option,
  // and a disabled option's caption does not react.
  auto* option = new QRadioButton(caption, parent);
  group->addButton(option);
  SetHandCursor(option);
  return option;
}

void frmCollocation::Form_Load() {
  currentTab_ = kNoTab;
  // Marked as loaded before the remaining steps, so a call that reaches EnsureLoaded meanwhile
  // does not start a second load.
  MarkLoaded();
  CenterForm(this);
  BeginStandardFadeIn();
  SetDefaultValue();
  GetCollectUrlSet();
}

// Methods that fill or choose something call this first. Loading later would wipe their work,
// since SetDefaultValue clears the text boxes and resets the options.
void frmCollocation::EnsureLoaded() {
  if (!IsLoaded()) Form_Load();
}

void frmCollocation::ShowWindow() {
  EnsureLoaded();
  show();
  raise();
  activateWindow();
}

// The controls that make sense only with a collocation result: SetDefaultValue hides them and
// ShowCollocations shows them.
std::array<QWidget*, 6> frmCollocation::ResultControls() const {
  return {lblCollectMessage_, lblSourceCap_,  cboCollect_,
          cboWebSource_[2],   picButtons_[2], imgArrow_};
}

void frmCollocation::SetDefaultValue() {
  lblCaps_->clear();
  for (QLineEdit* box : {txtKeyword_[0], txtKeyword_[1], txtFreeword_[0], txtFreeword_[1]})
    box->clear();
  optPara1_[0]->setChecked(true);
  optPara2_[0]->setChecked(true);
  optPara3_[0]->setChecked(true);
  // Runs after the partner option above is checked, and so has the last word: it enables the
  // partner parts that go with the first word part and checks the one PartnerChoiceFor selects.
  optPara1_Click(0);
  for (int i = 0; i < 2; ++i) lblMessage_[i]->setText(QString::fromUtf16(kHints[i]));
  for (QWidget* panel : picFormTabs_)
    panel->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
  picFormTabs_[0]->raise();
  for (QWidget* control : ResultControls()) control->hide();
}

void frmCollocation::GetCollectUrlSet() {
  webSources_.GetCollectUrlSet();
  for (int set = 0; set < kWebSourceSets; ++set) {
    QComboBox* list = cboWebSource_[set];
    // Clearing and refilling a list changes its current index, to -1 in between. Without the
    // blocker those changes would reach webSources_.Select and overwrite the stored choice before
    // Selected is read below.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const WebSite& site : webSources_.Sites(set)) list->addItem(site.name);
    list->setCurrentIndex(webSources_.Selected(set));
  }
}

void frmCollocation::Form_Activate() {
  // picTabs_Click lets events run, so another activation can arrive before this one is finished;
  // the flag makes it return at once.
  if (activating_ || !IsLoaded()) return;
  activating_ = true;
  // Only the first activation after loading opens tab 0. Later ones leave the user's tab alone.
  if (currentTab_ == kNoTab) picTabs_Click(0);
  frmMain& bar = MainBar();
  prefill_.OnActivate(bar.InputText(), !bar.SelectedText().isEmpty(), *this);
  activating_ = false;
}

void frmCollocation::changeEvent(QEvent* event) {
  SkinnedWindow::changeEvent(event);
  // Qt sends ActivationChange both when the window gains and when it loses activation; only the
  // gain counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmCollocation::picTabs_Click(int index) {
  if (index < 0 || index >= 4) return;
  EnsureLoaded();
  // Set before show and LetEventsRun, because either can activate the window. Form_Activate would
  // then still find kNoTab and open tab 0 over the tab asked for.
  currentTab_ = index;
  show();
  LetEventsRun();
  for (int i = 0; i < 4; ++i) {
    if (i == index) continue;
    const QPixmap off = picture(LookupTabPictureName(i, false));
    picTabs_[i]->SetPictures(off, off, off);
    picFormTabs_[i]->hide();
  }
  const QPixmap on = picture(LookupTabPictureName(index, true));
  picTabs_[index]->SetPictures(on, on, on);
  picFormTabs_[index]->show();
  picFormTabs_[index]->raise();
  LetEventsRun();
}

void frmCollocation::optPara1_Click(int index) {
  if (index < 0 || index >= 3) return;
  // Needed for calls from code, such as SelectWordPartOfSpeech; after a user's click the button is
  // already checked.
  optPara1_[index]->setChecked(true);
  const PartnerChoice choice = PartnerChoiceFor(index);
  for (int i = 0; i < 4; ++i) optPara2_[i]->setEnabled(choice.enabled[i]);
  // Replaces any earlier partner choice, so an option that has just been disabled does not stay
  // checked.
  optPara2_[choice.selected]->setChecked(true);
}

// Returns the position of the checked button in the order MakeOption added them, which matches the
// caption tables. Qt's own ids would not do, as buttons added without an id get negative ones.
// With nothing checked the answer is 0, the first option.
int frmCollocation::CheckedIndex(const QButtonGroup* group) const {
  const QList<QAbstractButton*> buttons = group->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return 0;
}

void frmCollocation::picButtons_Click(int index) {
  // If the arrow is still blinking from an earlier result, its count starts over.
  arrowBlinks_ = 0;
  if (index == 0 || index == 1) {
    const QString word = TrimBlanks(txtKeyword_[index]->text());
    // A keyword of blanks alone counts as empty: the user gets a message and no query is sent.
    if (word.isEmpty()) {
      Prompts().MessageBox("25", 1, "OK", "0");
      return;
    }
    QString code;
    if (index == 0) {
      // The mode and the code are chosen in the same branch, so WordBankMode already fits the
      // query when it is passed on.
      App().handoff.WordBankMode = QStringLiteral("collo");
      code = CollocationCode(CheckedIndex(groupPara1_), CheckedIndex(groupPara2_));
    } else {
      App().handoff.WordBankMode = QStringLiteral("similar");
      code = SimilarWordCode(CheckedIndex(groupPara3_));
    }
    PassEngineCheckWBank(WordBankQuery(word, code));
  } else if (index == 2) {
    // With no collocation chosen the text becomes empty, so an earlier example cannot be searched
    // again by mistake.
    exampleText_ =
        cboCollect_->currentIndex() < 0 ? QString() : ExampleTextOfItem(cboCollect_->currentText());
    picSearchs_Click(2);
  }
}

void frmCollocation::picSearchs_Click(int index) {
  if (index < 0 || index >= kWebSourceSets) return;
  // Set 2 has no text box; it searches the text that picButtons_Click took from the chosen
  // collocation just before.
  const QString text = index < 2 ? txtFreeword_[index]->text() : exampleText_;
  RunWebSearch(index, text, webSources_, opener_);
}

void frmCollocation::cboCollect_Click() {
  lblCollectMessage_->setText(ExampleCaption(cboCollect_->currentText()));
}

// ShowCollocations starts with the arrow visible. Ticks 1 to 7 toggle it, which leaves it hidden,
// and tick 8 stops the timer and shows it for good, about 4 seconds after the start at 500 ms a
// tick.
void frmCollocation::tmrArrow_Timer() {
  ++arrowBlinks_;
  if (arrowBlinks_ > kArrowBlinks) {
    tmrArrow_.stop();
    imgArrow_->show();
    return;
  }
  imgArrow_->setVisible(!imgArrow_->isVisible());
}

// The tabs are left out: their three state pictures are the same, so there is no hover or pressed
// look to undo.
void frmCollocation::picButtonsResetImage() {
  imgClose_->ResetImage();
  for (SkinButton* button : picButtons_) button->ResetImage();
  for (SkinButton* button : picSearchs_) button->ResetImage();
}

void frmCollocation::closeForm() {
  // The site choices are saved at once, before the fade begins.
  webSources_.SaveChoices();
  StartFadeOut();
  App().windows.CollocationOpen = false;
}

// Puts back what the next load does not reset by itself, and stops both timers so that they do not
// fire for a closed window. The text boxes and options are left to SetDefaultValue.
void frmCollocation::OnUnload() {
  tmrArrow_.stop();
  tmrEngineResponse_.Stop();
  prefill_.Reset();
  exampleText_.clear();
  arrowBlinks_ = 0;
  currentTab_ = kNoTab;
  cboCollect_->clear();
  // SetCollectEnabled may have left the list disabled, and loading does not enable it.
  cboCollect_->setEnabled(true);
  picButtonsResetImage();
}

bool frmCollocation::eventFilter(QObject* watched, QEvent* event) {
  // The keyword boxes take typed letters only; editing keys and shortcuts
  // (paste among them) work as in any box.
  if (event->type() == QEvent::KeyPress &&
      (watched == txtKeyword_[0] || watched == txtKeyword_[1])) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Only single characters from code 32 up are checked, so Backspace (8) and Enter (13) pass.
    // The cast turns code units from 0x8000 up into negative numbers: U+8A9E, 35486, is passed to
    // KeepKeywordKey as -30050. Returning true swallows the key before the box sees it.
    if (typed.size() == 1 && typed[0].unicode() >= 32 &&
        !(key->modifiers() & Qt::ControlModifier) &&
        !KeepKeywordKey(static_cast<int16_t>(typed[0].unicode())))
      return true;
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void frmCollocation::PassEngineCheckWBank(const QString& query) {
  EnsureLoaded();
  engine_.PassEngineCheckWBank(query);
}

void frmCollocation::SetKeyword(int box, const QString& text) {
  // A box number out of range is ignored before anything is loaded.
  if (box < 0 || box >= 2) return;
  EnsureLoaded();
  txtKeyword_[box]->setText(text);
}

void frmCollocation::SetFreeword(int box, const QString& text) {
  if (box < 0 || box >= 2) return;
  EnsureLoaded();
  txtFreeword_[box]->setText(text);
}

void frmCollocation::SelectWordPartOfSpeech(int index) {
  EnsureLoaded();
  optPara1_Click(index);
}

// Call this after SelectWordPartOfSpeech, which resets the partner choice. It checks the option
// even when that option is disabled for the current word part.
void frmCollocation::SelectPartnerPartOfSpeech(int index) {
  if (index < 0 || index >= 4) return;
  EnsureLoaded();
  optPara2_[index]->setChecked(true);
}

void frmCollocation::ShowSearchButtons(bool visible) {
  picButtons_[0]->setVisible(visible);
  picButtons_[1]->setVisible(visible);
}

void frmCollocation::ShowExamplesButton(bool visible) { picButtons_[2]->setVisible(visible); }

// Qt disables the child controls along with the window, so no box or button takes input until it
// is enabled again.
void frmCollocation::SetWindowEnabled(bool enabled) { setEnabled(enabled); }

void frmCollocation::SetCollectEnabled(bool enabled) { cboCollect_->setEnabled(enabled); }

void frmCollocation::ShowCollocations(const QStringList& items) {
  // Cleared first, so that an empty result does not keep the caption of an earlier one.
  lblCollectMessage_->clear();
  for (QWidget* control : ResultControls()) control->show();
  // The count must be 0 before the timer starts, or the arrow would blink fewer times than it
  // should.
  arrowBlinks_ = 0;
  tmrArrow_.start();
  cboCollect_->setEnabled(true);
  cboCollect_->clear();
  cboCollect_->addItems(items);
  // An empty result leaves the controls visible with an empty list and no caption.
  if (items.isEmpty()) return;
  cboCollect_->setCurrentIndex(0);
  // Setting the index from code does not emit activated, so the caption for the first item is
  // written by this call.
  cboCollect_Click();
}

void frmCollocation::SetCaption(const QString& text) { lblCaps_->setText(text); }

void frmCollocation::ShowSimilarWordsPage(const QString& page) {
  frmBrowser().GoWritePage(page, 1);
}

namespace {

// Returns the pointer by reference, so that creating and releasing the window change the same
// variable.
frmCollocation*& theWindow() {
  static frmCollocation* window = nullptr;
  return window;
}

}  // namespace

frmCollocation& CollocationWindow() {
  if (!theWindow()) theWindow() = new frmCollocation;
  return *theWindow();
}

void ReleaseCollocationWindow() {
  delete theWindow();
  // Lets CollocationWindow build a new window if it is called again; a second release then deletes
  // null, which does nothing.
  theWindow() = nullptr;
}

}  // namespace vm
