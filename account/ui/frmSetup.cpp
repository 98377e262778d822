/*
 * Builds the settings window's controls once, in the constructor, and refills them from the
 * setting globals at each opening. ShowSetup runs Form_Load, which marks the window loaded, starts
 * the fade-in and calls SetDefaultValue while loading_ is true. Choices reads the controls back,
 * both for the education check and for saving. FormAlphaMax is shared with the rest of the
 * program: the slider writes it at once as a preview, and Cancel restores it from the saved
 * transformValue. Save unloads the window directly, while Cancel and the close paths fade it out.
 */
#include "account/ui/frmSetup.h"

#include <QCloseEvent>

#include "account/AccountImport.h"
#include "account/SetupSave.h"
#include "account/SyncRun.h"
#include "account/ui/AccountArt.h"
#include "account/ui/AccountPictures.h"
#include "account/ui/ClickLabel.h"
#include "account/ui/LiveOpacity.h"
#include "account/ui/frmSyncLogin.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

// The layout is drawn in pixels; places are kept in twips.
constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }

// Left edges in pixels, not twips; px converts them where a control is placed.
constexpr int kCaptionLeft = 24;
constexpr int kChoiceLeft = 160;
// The slider's step: 1 for the arrow keys, 5 for a click on its track.
constexpr int kSliderArrowStep = 1;
constexpr int kSliderTrackStep = 5;

// The parent owns the label, so a caller that never changes the text later may drop the returned
// pointer.
QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, parent);
  PlaceTwips(label, px(left), px(top), px(width), px(20));
  return label;
}

// The button carries no text of its own. Its words are a separate ClickLabel, so a click on them
// does nothing until the constructor connects it.
QRadioButton* option(QWidget* parent, const QString& name, int left, int top) {
  auto* button = new QRadioButton(parent);
  button->setObjectName(name);
  PlaceTwips(button, px(left), px(top), px(18), px(20));
  return button;
}

ClickLabel* optionCaption(QWidget* parent, const QString& name, const QString& text, int left,
                          int top, int width) {
  auto* label = new ClickLabel(text, parent);
  label->setObjectName(name);
  PlaceTwips(label, px(left), px(top), px(width), px(20));
  return label;
}

// A QRadioButton group that may have no button selected.
void selectOption(QButtonGroup& group, int index) {
  // An exclusive group refuses to clear its checked button, so exclusiveness is lifted while each
  // button is set. With index 1 in the font group, ids 0 and 2 are cleared and 1 is checked; an
  // index that matches no id, such as -1, leaves them all clear.
  group.setExclusive(false);
  for (QAbstractButton* button : group.buttons()) button->setChecked(group.id(button) == index);
  group.setExclusive(true);
}

}  // namespace

// The base class gets the address of SetupOpen, the flag other code reads to learn whether this
// window is open.
frmSetup::frmSetup() : SkinnedWindow(&App().windows.SetupOpen) {
  setObjectName("frmSetup");
  setWindowTitle(QStringLiteral(u"Velmora 系統設定"));
  setFont(AccountFont());
  SetBackground(AccountPicture(AccountBackgroundName("setup")));
  imgClose_ = AddCloseButton(px(442), px(5));
  imgClose_->setToolTip(QStringLiteral(u"關閉"));

  caption(this, QStringLiteral(u"輸入字體設定"), kCaptionLeft, 52, 130);
  const std::array<QString, 3> fontCaptions{QStringLiteral(u"較大"), QStringLiteral(u"預設"),
                                            QStringLiteral(u"較小")};
  // Each choice takes 80 pixels: for i = 1 the button stands at 160 + 80 = 240 and its caption at
  // 260.
  for (int i = 0; i < 3; ++i) {
    const int left = kChoiceLeft + 80 * i;
    optFontSize_[i] = option(this, QStringLiteral("optFontSize%1").arg(i), left, 52);
    lblFontSize_[i] = optionCaption(this, QStringLiteral("lblFontSize%1").arg(i), fontCaptions[i],
                                    left + 20, 52, 50);
    // The id is given explicitly because Choices returns it as fontOption and selectOption
    // compares against it; ids that Qt assigns itself are negative.
    fontSizeGroup_.addButton(optFontSize_[i], i);
    connect(lblFontSize_[i], &ClickLabel::clicked, optFontSize_[i],
            [this, i] { optFontSize_[i]->setChecked(true); });
  }
  // The third size exists but is not offered.
  optFontSize_[2]->hide();
  // Hidden but still in the group, so a stored font option of 2 can be selected and is read back
  // by Choices.
  lblFontSize_[2]->hide();

  chkAlwaysOnTop_ = addCheck("AlwaysOnTop", QStringLiteral(u"讓Velmora 保持在桌面之最上層"), 86,
                             &lblAlwaysOnTop_);
  chkAutoInputPassword_ = addCheck("AutoInputPassword", QStringLiteral(u"啟動時自動輸入密碼登入"),
                                   114, &lblAutoInputPassword_);
  // Kept as loaded: the first lies below the window's visible area, the
  // second is hidden.
  chkAutoCleanRec_ = addCheck("AutoCleanRec", QStringLiteral(u"自動清除六個月以前的造句記錄"), 440,
                              &lblAutoCleanRec_);
  chkFeedbackErrData_ = addCheck("FeedbackErrData", QStringLiteral(u"我願意將我犯錯的資料上傳"),
                                 470, &lblFeedbackErrData_);
  // Choices still reads the hidden box, so it returns the value that SetDefaultValue put there.
  chkFeedbackErrData_->hide();
  lblFeedbackErrData_->hide();

  caption(this, QStringLiteral(u"視窗透明度"), kCaptionLeft, 150, 120);
  caption(this, QStringLiteral(u"透明"), 150, 150, 34);
  sdrTransform_ = new QSlider(Qt::Horizontal, this);
  sdrTransform_->setObjectName("sdrTransform");
  sdrTransform_->setRange(kTransformMin, kTransformMax);
  sdrTransform_->setSingleStep(kSliderArrowStep);
  sdrTransform_->setPageStep(kSliderTrackStep);
  PlaceTwips(sdrTransform_, px(186), px(149), px(200), px(22));
  // Connected after setRange, so fitting the slider's first value into the range does not reach
  // FormAlphaMax.
  connect(sdrTransform_, &QSlider::valueChanged, this, [this] { sdrTransform_Change(); });
  caption(this, QStringLiteral(u"不透明"), 392, 150, 60);

  caption(this, QStringLiteral(u"我目前的最高學歷"), kCaptionLeft, 192, 130);
  cboHighestDegree_ = new QComboBox(this);
  cboHighestDegree_->setObjectName("cboHighestDegree");
  PlaceTwips(cboHighestDegree_, px(kChoiceLeft), px(190), px(120), px(24));
  const std::array<QString, 2> degreeCaptions{QStringLiteral(u"就讀中"), QStringLiteral(u"已畢業")};
  for (int i = 0; i < 2; ++i) {
    const int left = kChoiceLeft + 90 * i;
    optHighestDegree_[i] = option(this, QStringLiteral("optHighestDegree%1").arg(i), left, 224);
    lblHighestDegree_[i] = optionCaption(this, QStringLiteral("lblHighestDegree%1").arg(i),
                                         degreeCaptions[i], left + 20, 224, 60);
    // Radio buttons with the same parent exclude each other by default. The two groups keep the
    // font size and the education choice independent.
    degreeGroup_.addButton(optHighestDegree_[i], i);
    connect(lblHighestDegree_[i], &ClickLabel::clicked, optHighestDegree_[i],
            [this, i] { optHighestDegree_[i]->setChecked(true); });
  }

  caption(this, QStringLiteral(u"匯入我的舊帳號"), kCaptionLeft, 262, 130);
  caption(this, QStringLiteral(u"資料至目前帳號"), kCaptionLeft, 282, 130);
  // This label, the note below and the import button overlap in one row; SetDefaultValue decides
  // which of them are visible.
  lblSysnDisable_ = caption(this, QStringLiteral(u"請先登入才可使用"), kChoiceLeft, 272, 200);
  lblSysnDisable_->setObjectName("lblSysnDisable");
  lblSpecMessage_ = caption(this, QStringLiteral(u"雲端版自動同步不需設定"), 250, 272, 210);
  lblSpecMessage_->setObjectName("lblSpecMessage1");

  // The order must match the Button enum, since the loop index is passed to picButtons_Click; a
  // picture moved here alone would run another button's action.
  const std::array<QString, 3> buttons{"cancel", "save", "import"};
  const std::array<QPoint, 3> places{QPoint(140, 336), QPoint(260, 336), QPoint(kChoiceLeft, 266)};
  for (int i = 0; i < 3; ++i) {
    picButtons_[i] = NewAccountButton(this, buttons[i]);
    picButtons_[i]->setObjectName(QStringLiteral("picButtons%1").arg(i));
    MoveTwips(picButtons_[i], px(places[i].x()), px(places[i].y()));
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }

  lblVersion_ = caption(this, QString(), 14, 392, 452);
  lblVersion_->setObjectName("lblVersion");
  lblVersion_->setStyleSheet("color: #808080;");
}

// Returns the box and writes its caption through label, which must not be null. Unlike the radio
// captions, a click on this caption toggles, so it can also clear the box.
QCheckBox* frmSetup::addCheck(const QString& name, const QString& text, int top,
                              ClickLabel** label) {
  auto* box = new QCheckBox(this);
  box->setObjectName("chk" + name);
  PlaceTwips(box, px(kCaptionLeft), px(top), px(20), px(20));
  *label = new ClickLabel(text, this);
  (*label)->setObjectName("lbl" + name);
  PlaceTwips(*label, px(kCaptionLeft + 22), px(top), px(400), px(20));
  connect(*label, &ClickLabel::clicked, box, [box] { box->toggle(); });
  return box;
}

void frmSetup::ShowSetup() {
  // The controls are filled and the window is placed before it becomes visible.
  Form_Load();
  show();
  raise();
  activateWindow();
}

void frmSetup::Form_Load() {
  MarkLoaded();
  SetMouseIconHand();
  picButtonsResetImage();
  CenterForm(this);
  BeginStandardFadeIn();
  // Setting the slider fires sdrTransform_Change; with loading_ true this updates FormAlphaMax but
  // leaves the open windows alone.
  loading_ = true;
  SetDefaultValue();
  loading_ = false;
}

void frmSetup::SetDefaultValue() {
  const SetupChoices choices = SetupChoicesFromSettings();
  // The window is reused, so without this the education list would grow by a full copy at each
  // opening.
  cboHighestDegree_->clear();
  cboHighestDegree_->addItems(EducationLevels());
  selectOption(fontSizeGroup_, choices.fontOption);
  chkAutoCleanRec_->setChecked(choices.autoCleanRec);
  chkAutoInputPassword_->setChecked(choices.autoInputPassword);
  chkAlwaysOnTop_->setChecked(choices.alwaysOnTop);
  chkFeedbackErrData_->setChecked(choices.feedbackErrData);
  // A saved opacity beyond the slider's ends shows at the nearer end.
  sdrTransform_->setValue(choices.transform);
  // Set here as well because setValue sends no signal when the slider already holds that value.
  // Reading the slider back gives the value after limiting to its range.
  App().windows.FormAlphaMax = static_cast<int16_t>(sdrTransform_->value());
  // Adding items to an emptied box selects the first one, so the stored index, including -1 for no
  // choice, has to be set afterwards.
  cboHighestDegree_->setCurrentIndex(choices.degreeIndex);
  selectOption(degreeGroup_, choices.studying ? 0 : 1);
  lblVersion_->setText(SetupVersionLine());
  lblSysnDisable_->setVisible(SignInLabelShown());
  picButtons_[kImport]->setVisible(ImportButtonOffered());
  lblSpecMessage_->setVisible(CampusNoteShown());
}

// With nothing selected, fontOption and degreeIndex are -1.
SetupChoices frmSetup::Choices() const {
  SetupChoices choices;
  choices.fontOption = fontSizeGroup_.checkedId();
  choices.alwaysOnTop = chkAlwaysOnTop_->isChecked();
  choices.autoInputPassword = chkAutoInputPassword_->isChecked();
  choices.autoCleanRec = chkAutoCleanRec_->isChecked();
  choices.feedbackErrData = chkFeedbackErrData_->isChecked();
  choices.transform = sdrTransform_->value();
  choices.degreeIndex = cboHighestDegree_->currentIndex();
  choices.studying = optHighestDegree_[0]->isChecked();
  return choices;
}

void frmSetup::SaveSetupToRegistry() {
  // The vm:: prefix is needed: inside the class the plain name finds this member, which takes no
  // argument.
  vm::SaveSetupToRegistry(Choices());
  InputBox* input = MainBar().txtInput();
  // Runs after the save, so InputFontSize is already the new size. An input box without a font
  // name takes the placeholder font.
  input->SetBoxFont(input->FontName().isEmpty() ? InputBox::kPlaceholderFont : input->FontName(),
                    App().account.InputFontSize);
}

void frmSetup::picButtons_Click(int index) {
  switch (index) {
    case kCancel:
      Cancel();
      break;
    case kSave:
      Save();
      break;
    case kImport:
      Import();
      break;
    default:
      break;
  }
}

void frmSetup::imgClose_Click() { Cancel(); }

void frmSetup::closeForm() { Cancel(); }

void frmSetup::sdrTransform_Change() {
  App().windows.FormAlphaMax = static_cast<int16_t>(sdrTransform_->value());
  if (!loading_) ApplyOpacityToOpenWindows(App().windows.FormAlphaMax);
}

void frmSetup::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  SetHandCursor(sdrTransform_);
  for (SkinButton* button : picButtons_) SetHandCursor(button);
}

void frmSetup::picButtonsResetImage() {
  for (SkinButton* button : picButtons_) button->ResetImage();
  imgClose_->ResetImage();
}

// Goes straight to Unload, without the opacity restore and the fade that Cancel performs.
void frmSetup::UnloadSetup() { Unload(); }

void frmSetup::Cancel() {
  WindowState& windows = App().windows;
  windows.FormAlphaMax = App().account.transformValue;
  {
    // The signal is held back so that the opacity is applied once, by the explicit call below.
    // That call is needed even when the slider does not move, and it takes over the value as
    // limited by the slider's range.
    const QSignalBlocker quiet(sdrTransform_);
    sdrTransform_->setValue(windows.FormAlphaMax);
  }
  sdrTransform_Change();
  StartFadeOut();
  // Cleared now, so the window counts as closed while it is still fading.
  windows.SetupOpen = false;
}

void frmSetup::Save() {
  // Without an education choice nothing is saved and the window stays open with the learner's
  // entries.
  if (EducationMissing(Choices())) {
    Prompts().MessageBox("23", 1, "OK", "0");
    return;
  }
  // The settings are in setup.set when this returns; their server copy goes
  // on its own, so the window closes at once and holds nothing.
  SaveSetupToRegistry();
  WindowState& windows = App().windows;
  // SetupReload is true only during this call. The save has to come first, so that the main bar
  // reloads with the new settings.
  windows.SetupReload = true;
  MainBar().Form_Load();
  windows.SetupReload = false;
  Unload();
}

void frmSetup::Import() {
  // The import's question, login and run would wait inside a running check's
  // wait and hold the check's result until they ended: refused meanwhile.
  if (App().handoff.CheckBusy) return;
  // The import gets its window actions as callbacks. The left position returned by parkSetup is
  // the value putBackSetup needs, and runOldAccountLogin blocks until the login dialog has
  // answered.
  AccountImportSteps steps;
  steps.parkSetup = [this] { return ParkWindow(this); };
  steps.putBackSetup = [this](double left) { UnparkWindow(this, left); };
  steps.runOldAccountLogin = [] { return SyncLoginWindow().ShowModal(); };
  steps.syncProgress = [](const QString& mode) { SyncProgress(mode); };
  RunAccountImport(steps);
}

void frmSetup::OnUnload() { loading_ = false; }

void frmSetup::closeEvent(QCloseEvent* event) {
  // Qt must not close the window itself; Cancel does it, with the opacity restored. When the
  // window is not loaded, the request is dropped.
  event->ignore();
  if (IsLoaded()) Cancel();
}

frmSetup& SetupWindow() {
  // Created on first call, so the QApplication must exist by then. It is held by pointer and not
  // deleted here, so no destructor runs at program exit.
  static frmSetup* window = new frmSetup;
  return *window;
}

}  // namespace vm
