#include "essay/ui/frmEssay.h"

#include <QCloseEvent>
#include <QFont>

#include "checking/InputText.h"
#include "checking/ui/frmMain.h"
#include "essay/EngineHtmUpload.h"
#include "essay/EssayReportPage.h"
#include "essay/ui/EssayInputBox.h"
#include "essay/ui/EssayPictures.h"
#include "essay/ui/frmEssayCompare.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "startup/browser/BrowserCommand.h"
#include "startup/skin/InputFilters.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowFront.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

// Places in twips, as the window is laid out.
constexpr double kInputLeft = 330, kInputTop = 780, kInputWidth = 8445, kInputHeight = 5745;
// The bottom-right corner of the report area (the marker picHtmlDeskPos).
constexpr double kReportRight = 8790, kReportBottom = 6540;
constexpr double kButtonTop = 6870, kButtonWidth = 2400, kButtonHeight = 510;
constexpr double kButtonLeft[3] = {6120, 3360, 600};
constexpr double kCommandLeft[3] = {630, 3300, 6150};
// A control out of view.
constexpr double kOutOfView = 20000;

const QString kPlaceholder =
    QStringLiteral("請在此輸入您的短文內容、完成後請按 [送出] 開始進行分析");
const QString kPlaceholderFont = QStringLiteral("標楷體");
const QString kTypingFont = QStringLiteral("Cambria");
constexpr quint32 kPlaceholderColour = 0x008C00;  // RGB(0, 140, 0)
constexpr quint32 kTypingColour = 0x323232;       // RGB(50, 50, 50)
// Characters that typing never puts into an essay (pasting still may).
const QString kDroppedCharacters = QStringLiteral("/@!#%^_&*()\"<>");
const QString kEditBreak = QStringLiteral("#EDIT_BREAK#");
const QString kShowCommand = QStringLiteral("cmd:show:");

void substituteFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  QFont::insertSubstitutions(kTypingFont, {"Caladea", "Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions(kPlaceholderFont,
                             {"AR PL UKai TW", "TW-Kai", "Noto Serif CJK TC", "Noto Sans CJK TC"});
}

SkinButton* pictureButton(QWidget* parent, const QString& kind, int index, double left) {
  auto* button = new SkinButton(parent, EssayPicture(EssayButtonPictureName(kind, index, "off")),
                                EssayPicture(EssayButtonPictureName(kind, index, "over")),
                                EssayPicture(EssayButtonPictureName(kind, index, "on")));
  button->setObjectName(kind + QString::number(index));
  PlaceTwips(button, left, kButtonTop, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

frmEssay::frmEssay() : SkinnedWindow(&App().windows.EssayOpen) {
  substituteFonts();
  setObjectName("frmEssay");
  setWindowTitle(QStringLiteral("短文批改"));
  SetBackground(EssayPicture("essay_background"));
  QWidget* picBG = Background();

  imgClose_ = new SkinButton(picBG, ExitPicture(0), ExitPicture(1), ExitPicture(1));
  imgClose_->setObjectName("imgClose");
  imgClose_->setToolTip(QStringLiteral("關閉"));
  MoveTwips(imgClose_, 8460, 90);
  connect(imgClose_, &SkinButton::clicked, this, &frmEssay::imgClose_Click);

  QFont captionFont(QStringLiteral("MS Sans Serif"));
  captionFont.setPointSizeF(9.75);
  const double captionPlace[2][2] = {{2310, 150}, {180, 6660}};
  for (int i = 0; i < 2; ++i) {
    lblCaps_[i] = new QLabel(picBG);
    lblCaps_[i]->setObjectName(QStringLiteral("lblCaps%1").arg(i));
    lblCaps_[i]->setTextFormat(Qt::PlainText);
    lblCaps_[i]->setFont(captionFont);
    lblCaps_[i]->setStyleSheet("color: #FFFF00; background: transparent;");
    PlaceTwips(lblCaps_[i], captionPlace[i][0], captionPlace[i][1], 6015, 285);
  }

  txtInput_ = new EssayInputBox(picBG);
  PlaceTwips(txtInput_, kInputLeft, kInputTop, kInputWidth, kInputHeight);
  // The box takes the focus when the learner clicks into it, not when the
  // window opens: the placeholder stays until then.
  txtInput_->setFocusPolicy(Qt::ClickFocus);
  txtInput_->onKeyDown = [this](int16_t code, const QString& typed) {
    return txtInput_KeyDown(code, typed);
  };
  txtInput_->onKeyPress = [this](QChar typed) { return txtInput_KeyPress(typed); };
  connect(txtInput_, &EssayInputBox::GotFocus, this, &frmEssay::txtInput_GotFocus);

  webHtml_ = new BrowserControl(picBG);
  webHtml_->setObjectName("webHtml");
  webHtml_->hide();
  PlaceTwips(webHtml_, kOutOfView, kInputTop, kReportRight - kInputLeft, kReportBottom - kInputTop);
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool trusted) {
            if (trusted) webHtml_PseudoUrl(url);
          });

  for (int i = 0; i < 3; ++i) {
    picButtons_[i] = pictureButton(picBG, "picButtons", i, kButtonLeft[i]);
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
    picCommands_[i] = pictureButton(picBG, "picCommands", i, kCommandLeft[i]);
    picCommands_[i]->hide();
    connect(picCommands_[i], &SkinButton::clicked, this, [this, i] { picCommands_Click(i); });
  }

  tmrCaps_.setInterval(1000);
  connect(&tmrCaps_, &QTimer::timeout, this, &frmEssay::tmrCaps_Timer);

  // The check reaches the program through these; a window test may install
  // its own before the first check.
  EssayCheckSeams seams;
  seams.BrowserGoNavigate = [this](const QString& url, int tab) {
    if (seams_.BrowserGoNavigate) seams_.BrowserGoNavigate(url, tab);
  };
  seams.SyncProgress = [this](const QString& mode) {
    if (seams_.SyncProgress) {
      seams_.SyncProgress(mode);
    } else {
      App().wait.UploadDone = true;
    }
  };
  check_ = std::make_unique<EssayCheck>(*this, MainBar(), std::move(seams));
}

frmEssay::~frmEssay() = default;

void frmEssay::ShowWindow() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
}

void frmEssay::Form_Load() {
  formLoading_ = true;
  // A report reloads the window without making it topmost.
  const bool topmost = essayWindowMode_ != QLatin1String("NORMAL");
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  MarkLoaded();
  SetMouseIconHand();
  CenterForm();
  if (!App().windows.SetupReload) SetInputTextStyle(0);
  BeginStandardFadeIn();
  ShowInFront(this);
  App().windows.EssayActive = true;
  SetDefaultValue();
  frmMain& bar = MainBar();
  mainBarLeft_ = qRound(LeftTwips(&bar));
  bar.SetBarLeft(kParkedLeftTwips);
  barParked_ = true;
  formLoading_ = false;
}

void frmEssay::SetDefaultValue() {
  webHtml_->hide();
  SetLeftTwips(webHtml_, kOutOfView);
  LetEventsRun();
  ShowTypingButtons();
  for (QLabel* caption : lblCaps_) caption->clear();
  EngineHandoff& handoff = App().handoff;
  handoff.EssayNewText.clear();
  handoff.EssayWorkText.clear();
  handoff.CurrentSentence.clear();
  handoff.EssayPos = 1;
  handoff.EssayFinished = false;
  if (App().env.ShowDetailMessage) {
    tmrCaps_Timer();
    tmrCaps_.start();
  }
}

void frmEssay::ShowTypingButtons() {
  for (SkinButton* command : picCommands_) command->hide();
  picButtons_[0]->show();
  picButtons_[1]->show();
  picButtons_[2]->setVisible(App().env.EditionCode == QLatin1String("VLQ"));
  imgClose_->show();
}

void frmEssay::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  for (SkinButton* button : picButtons_) SetHandCursor(button);
  for (SkinButton* command : picCommands_) SetHandCursor(command);
}

void frmEssay::SetInputTextStyle(int mode) {
  const int size = App().account.InputFontSize;
  txtInput_->SetBoxFont(kTypingFont, size);
  if (mode != 1) {
    txtInput_->SetBoxFont(kPlaceholderFont, size);
    txtInput_->SetText(kPlaceholder);
    txtInput_->StyleRange(0, static_cast<int>(kPlaceholder.size()), kPlaceholderColour, true, false,
                          kPlaceholderFont);
    return;
  }
  if (txtInput_->Text() == kPlaceholder) txtInput_->SetText(QString());
  if (App().handoff.EssayChecking) return;
  // The caret first: the style given last is also the style of what is typed.
  txtInput_->MoveCaretToEnd();
  txtInput_->StyleRange(0, static_cast<int>(txtInput_->Text().size()), kTypingColour, true, false,
                        kTypingFont);
}

void frmEssay::txtInput_GotFocus() {
  SetInputTextStyle(1);
  App().windows.InputHasFocus = true;
}

bool frmEssay::txtInput_KeyDown(int16_t keyCode, const QString& typed) {
  if (App().handoff.EssayChecking) return false;
  // A changed text is checked from its beginning.
  App().handoff.EssayPos = 1;
  // A typographic or full-width sign comes from a key the filter does not
  // know; the check reads it as ASCII, as the main bar does.
  if (typed.size() == 1 && IsAsciiSign(typed[0])) return true;
  return FilterEssayKeyCode(keyCode) != 0;
}

bool frmEssay::txtInput_KeyPress(QChar typed) {
  if (App().handoff.EssayChecking) return false;
  return !kDroppedCharacters.contains(typed);
}

void frmEssay::picButtons_Click(int index) {
  EngineHandoff& handoff = App().handoff;
  switch (index) {
    case 0:
      picButtonsResetImage();
      if (!check_->CheckRunning()) {
        imgClose_Click();
      } else {
        // Also after a review: closing the window under a running check
        // would leave the check without its window.
        check_->RequestBreak();
        handoff.EngineResult = kEditBreak;
      }
      break;
    case 1:
      picButtonsResetImage();
      FocusEssayInput();
      LetEventsRun();
      handoff.CurrentSentence.clear();
      if (App().windows.EssayCollectOpen) Neighbour(neighbours_.UnloadEssayCollect);
      StartEssayProcess();
      break;
    case 2:
      if (handoff.SelfTopicMode) {
        Prompts().MessageBox("14020", 0, "OK", "0");
      } else {
        BrowserGoNavigate(AssignmentPageAddress(handoff.CurrentWorkId), 1);
        MoveToCorner();
      }
      picButtonsResetImage();
      break;
    default:
      break;
  }
}

void frmEssay::picCommands_Click(int index) {
  EngineHandoff& handoff = App().handoff;
  switch (index) {
    case 0:
      EssayCompareWindow().ShowHtml(handoff.EssayOrgText);
      LetEventsRun();
      break;
    case 1: {
      check_->WindowMovedOn();
      Neighbour(neighbours_.UnloadEssayCollect);
      EssayCompareWindow().Unload();
      Neighbour(neighbours_.UnloadEssayInputEdu);
      const QString text = handoff.EssayNewText;
      SetDefaultValue();
      handoff.CurrentWorkTitle = GetEssayTitle(handoff.CurrentWorkTitle);
      txtInput_->SetText(text);
      FocusEssayInput();
      LetEventsRun();
      break;
    }
    case 2:
      imgClose_Click();
      Neighbour(neighbours_.ShowEssayInputForm);
      break;
    default:
      break;
  }
}

void frmEssay::imgClose_Click() {
  App().windows.EssayOpen = false;
  StartFadeOut();
}

void frmEssay::tmrCaps_Timer() {
  const EngineHandoff& handoff = App().handoff;
  lblCaps_[0]->setText(handoff.CurrentWorkTitle + " <wid:" + handoff.CurrentWorkId + ">" +
                       " <essayid:" + handoff.CurrentEssayId + ">");
  lblCaps_[1]->setText(App().env.WebEngineRoot);
}

void frmEssay::webHtml_PseudoUrl(const QString& url) {
  if (!url.startsWith(kShowCommand)) return;
  const QString checksum = url.mid(kShowCommand.size()).trimmed();
  BrowserGoNavigate(EngineHtmShowAddress(App().env.WebEngineFileServerRoot, checksum), 2);
  MoveToCorner();
}

void frmEssay::MoveToCorner() {
  MoveTwips(this, ScreenWidthTwips() - WidthTwips(this) - 100,
            ScreenHeightTwips() - HeightTwips(this) - 500);
  show();
}

void frmEssay::Neighbour(const std::function<void()>& window) {
  if (window) window();
}

QString frmEssay::EssayText() const { return txtInput_->Text(); }

void frmEssay::SetEssayText(const QString& text) { txtInput_->SetText(text); }

void frmEssay::StyleEssayText(int start, int length, quint32 rgb, bool marked) {
  // The sentence under check is underlined as well; every later style takes
  // the underline away again.
  txtInput_->StyleRange(start, length, rgb, true, marked);
}

void frmEssay::FocusEssayInput() {
  const bool hadFocus = txtInput_->hasFocus();
  show();
  activateWindow();
  txtInput_->setFocus();
  // The box's focus handler runs also when the focus stayed where it was or
  // the window could not take it (no window manager gives it).
  if (hadFocus || !txtInput_->hasFocus()) txtInput_GotFocus();
}

void frmEssay::Park() { ParkWindow(this); }

void frmEssay::CenterForm() { vm::CenterForm(this); }

void frmEssay::picButtonsResetImage() {
  if (formLoading_) return;
  imgClose_->ResetImage();
  for (SkinButton* button : picButtons_) button->ResetImage();
  for (SkinButton* command : picCommands_) command->ResetImage();
}

void frmEssay::ShowLayout(Layout layout) {
  switch (layout) {
    case Layout::Typing:
      ShowTypingButtons();
      SetInputTextStyle(1);
      break;
    case Layout::Checking:
      picButtons_[0]->show();
      picButtons_[1]->hide();
      picButtons_[2]->hide();
      imgClose_->hide();
      break;
    case Layout::Unfinished:
      picButtons_[0]->hide();
      picButtons_[1]->hide();
      imgClose_->show();
      break;
    case Layout::Finished:
      ShowReportLayout();
      break;
  }
}

void frmEssay::ShowReportLayout() {
  for (SkinButton* button : picButtons_) button->hide();
  // The commands stand where the buttons were.
  for (int i = 0; i < 2; ++i) {
    SetLeftTwips(picCommands_[i], LeftTwips(picButtons_[i]));
    picCommands_[i]->show();
  }
  picCommands_[2]->hide();
  imgClose_->show();
}

void frmEssay::ShowEssayResultHtml(const QString& essayId, bool review) {
  if (review && check_->CheckRunning()) return;
  EngineHandoff& handoff = App().handoff;
  essayWindowMode_ = QStringLiteral("NORMAL");
  Unload();
  Form_Load();
  essayWindowMode_.clear();
  reviewMode_ = review;
  handoff.EssayResultFresh = !review;

  webHtml_->show();
  MoveTwips(webHtml_, kOutOfView, kOutOfView);
  LetEventsRun();

  const EssayReportRows rows = ReadEssayReportRows(essayId);
  if (rows.found) handoff.CurrentWorkId = rows.workId;
  const QString page =
      BuildEssayReportPage(rows, EssayReportEntries(rows, NewRecordId), App().env.ServerUrlRoot);
  webHtml_->WritePage(page);
  LetEventsRun();
  PlaceTwips(webHtml_, kInputLeft, kInputTop, kReportRight - kInputLeft, kReportBottom - kInputTop);

  ShowReportLayout();
  handoff.EssayOrgText = FromStoredText(rows.orgEssay);
  handoff.EssayNewText = FromStoredText(rows.newEssay);
  handoff.CurrentWorkTitle = FromStoredText(rows.quiz);
  if (review) {
    SetInputTextStyle(1);
    LetEventsRun();
  }
  CenterForm();
  // The report comes in front of the browser window and the chooser that
  // may have opened it, and takes the keys: the bar stays parked meanwhile.
  ShowInFront(this);
}

void frmEssay::changeEvent(QEvent* event) {
  SkinnedWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && IsLoaded() && isActiveWindow())
    App().windows.EssayActive = true;
}

void frmEssay::closeEvent(QCloseEvent* event) {
  // The window manager's close is the close box's, which a check hides.
  event->ignore();
  if (IsLoaded() && !check_->CheckRunning()) imgClose_Click();
}

void frmEssay::OnFadedOut() {
  // The close-down at the end of the fade-out.
  tmrCaps_.stop();
  EngineHandoff& handoff = App().handoff;
  // An essay check ends with its window; a single check keeps its own flag.
  if (handoff.EssayChecking) handoff.CheckBusy = false;
  handoff.EssayChecking = false;
  handoff.EngineResult.clear();
  App().windows.EssayOpen = false;
  frmMain& bar = MainBar();
  bar.ClearInput();
  bar.SetBarLeft(mainBarLeft_);
  LetEventsRun();
  if (App().windows.BrowserOpen) frmBrowser().hide();
  if (!handoff.EssayViewFromList) {
    if (App().windows.EssayInputEduOpen) Neighbour(neighbours_.UnloadEssayInputEdu);
    Neighbour(neighbours_.ShowEssayInputEdu);
  }
  handoff.EssayViewFromList = false;
  Unload();
  // The bar is back on screen as the active window, so it opens its menu on
  // hover again without a click first.
  if (bar.isVisible()) ShowInFront(&bar);
}

void frmEssay::OnUnload() {
  check_->WindowMovedOn();
  tmrCaps_.stop();
  // The next load shows the placeholder until the learner clicks the box.
  txtInput_->clearFocus();
  // The main bar comes back where it was when the window parked it.
  if (barParked_) MainBar().SetBarLeft(mainBarLeft_);
  barParked_ = false;
  App().handoff.EssayResultFresh = false;
  App().windows.EssayActive = false;
}

namespace {
frmEssay* theWindow = nullptr;
}  // namespace

frmEssay& EssayWindow() {
  if (!theWindow) theWindow = new frmEssay;
  return *theWindow;
}

void ReleaseEssayWindow() {
  delete theWindow;
  theWindow = nullptr;
}

}  // namespace vm
