/*
 * Runs the main bar: the window with the input box, the menu pictures and the scroll buttons. The
 * constructor builds and wires the controls; Form_Load then places the bar and starts its fade-in.
 * Keys typed in the box go to check_, menu clicks to menu_ and quitting to closing_. One timer
 * polls the mouse to open and shorten the menu, another steps the fade in both directions and ends
 * the program after the fade-out. Fade level, menu state and input focus are shared through
 * App().windows.
 */
#include "checking/ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "checking/bar/MainBarFade.h"
#include "checking/bar/MainBarLayout.h"
#include "checking/ui/CheckingArt.h"
#include "checking/ui/CheckingPictures.h"
#include "checking/ui/ClipboardMenu.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmSuggest.h"
#include "startup/AppState.h"
#include "startup/ProgramEnd.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

constexpr int kMouseTickMs = 50;
// Both styles start yellow: the learner's own text before it is checked.
constexpr quint32 kTypingColour = 0xFFCC00;  // RGB(255, 204, 0)
const QString kPlaceholderText =
    QStringLiteral("請在此輸入您的句子（每次一句）輸入完後請按[Enter]開始");

}  // namespace

frmMain::frmMain()
    : SkinnedWindow(&App().windows.MainOpen),
      check_(*this, tmrEngineResponse_),
      closing_(*this),
      menu_(*this, &BrowserGoNavigate, [this] { CloseAppProcdure(); }) {
  setObjectName("frmMain");
  setWindowTitle("Velmora");
  SetBackground(CheckingPicture("bar_extended"));
  QWidget* picBackground = Background();

  txtInput_ = new InputBox(picBackground);
  txtInput_->setGeometry(mainbar::kInput);
  txtInput_->onKeyDown = [this](int16_t keyCode, int16_t shift) {
    return check_.txtInput_KeyDown(keyCode, shift);
  };
  txtInput_->onKeyPress = [this](int16_t keyAscii) { return check_.txtInput_KeyPress(keyAscii); };
  connect(txtInput_, &InputBox::GotFocus, this, &frmMain::txtInput_GotFocus);
  connect(txtInput_, &InputBox::LostFocus, this, &frmMain::txtInput_LostFocus);
  connect(txtInput_, &InputBox::MouseUp, this, &frmMain::txtInput_MouseUp);

  // Below the window's lower edge: never seen, it only takes the focus.
  txtFocus_ = new QLineEdit(picBackground);
  txtFocus_->setObjectName("txtFocus");
  txtFocus_->setGeometry(mainbar::kFocusBox);

  for (int i = 0; i < mainbar::kMenuItems; ++i) {
    imgMenu_[i] = new SkinButton(picBackground, CheckingPicture(MenuPictureName(i, "off")),
                                 CheckingPicture(MenuPictureName(i, "over")),
                                 CheckingPicture(MenuPictureName(i, "on")));
    imgMenu_[i]->setObjectName(QStringLiteral("imgMenu%1").arg(i));
    imgMenu_[i]->move(mainbar::MenuItemRect(i).topLeft());
    connect(imgMenu_[i], &SkinButton::clicked, this, [this, i] { imgMenu_Click(i); });
  }
  for (int i = 0; i < mainbar::kScrollButtons; ++i) {
    picScroll_[i] = new SkinButton(picBackground, CheckingPicture(ScrollPictureName(i, "off")),
                                   CheckingPicture(ScrollPictureName(i, "over")),
                                   CheckingPicture(ScrollPictureName(i, "on")));
    picScroll_[i]->setObjectName(QStringLiteral("picScroll%1").arg(i));
    picScroll_[i]->move(mainbar::ScrollButtonRect(i).topLeft());
    connect(picScroll_[i], &SkinButton::clicked, this, [this, i] { picScroll_MouseUp(i); });
  }
  // Hidden until ShowInterruptItem swaps it with the clear picture.
  imgMenu_[mainbar::kInterruptItem]->hide();

  tmrMouse_.setInterval(kMouseTickMs);
  connect(&tmrMouse_, &QTimer::timeout, this, &frmMain::tmrMouse_Timer);
  tmrTransparentForm_.setInterval(kMainBarFadeTickMs);
  connect(&tmrTransparentForm_, &QTimer::timeout, this, &frmMain::tmrTransparentForm_Timer);

  RegisterMainBarWindow(this);
  SetWordBankInput(this);
}

frmMain::~frmMain() {
  SetWordBankInput(nullptr);
  // Only withdraws its own registration, so another bar registered since then stays in place.
  if (MainBarWindow() == this) RegisterMainBarWindow(nullptr);
}

void frmMain::Form_Load() {
  WindowState& windows = App().windows;
  // Comes first because changeEvent, eventFilter and closeEvent hold back their work until the bar
  // counts as loaded.
  MarkLoaded();
  if (App().env.EditionCode == QLatin1String("VLQ") && !App().account.CloudLoginOk) {
    Unload();
    return;
  }
  for (int i = 0; i <= mainbar::kClearItem; ++i) imgMenu_[i]->ResetImage();
  for (SkinButton* scroll : picScroll_) scroll->ResetImage();

  SetBackground(CheckingPicture("bar_extended"));
  // A reload after setup leaves the bar where it is; only a first load computes its place.
  if (!windows.SetupReload) {
    const BarPlace place =
        MainBarPlace(ScreenWidthTwips(), ScreenHeightTwips(), WidthTwips(this), HeightTwips(this));
    MoveTwips(this, place.left, place.top);
  }
  // A bar shown for the first time appears through its fade, never at once.
  if (!isVisible()) SetFormOpacity(this, 0);
  ApplyZOrder();

  // On a reload the font name in use is kept and only the size is taken anew. At the first load
  // the name is still empty, so the placeholder's font is used.
  txtInput_->SetBoxFont(
      txtInput_->FontName().isEmpty() ? InputBox::kPlaceholderFont : txtInput_->FontName(),
      App().account.InputFontSize);
  SetMouseIconHand();
  SetDefaultValue();
  ExtendMenu(false);
  // Skipped on a reload, as it would replace the learner's sentence with the placeholder.
  if (!windows.SetupReload) SetInputTextStyle(0);

  // The fade starts from 0. Level and step must be set before the timer runs, since each tick
  // continues from them.
  windows.FormAlphaMax = 0;
  windows.AlphaStep = kMainBarFadeInStep;
  SetFormOpacity(this, 0);
  tmrTransparentForm_.start();
  tmrMouse_.start();

  if (!windows.SetupReload) SplashWindow::Instance().EnableHideTimer();
  SetScrollSwitch(true);
}

void frmMain::ApplyZOrder() {
  const bool topmost = App().account.alwaysOnTop == QLatin1String("1");
  // Changing a window flag hides the window and can recreate it, so the flag is touched only when
  // it differs, and show() follows in either case.
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  }
  show();
  // Every click and move of the mouse over the bar, whichever control it
  // lands on (see eventFilter); the native window may be new after the
  // flag change.
  if (windowHandle()) windowHandle()->installEventFilter(this);
}

void frmMain::SetMouseIconHand() {
  for (SkinButton* item : imgMenu_) SetHandCursor(item);
  for (SkinButton* scroll : picScroll_) SetHandCursor(scroll);
}

void frmMain::SetDefaultValue() {
  for (int i = 0; i < mainbar::kMenuItems; ++i) imgMenu_[i]->setToolTip(mainbar::MenuToolTip(i));
  imgMenu_[mainbar::kInterruptItem]->hide();
}

void frmMain::SetScrollSwitch(bool on) {
  for (SkinButton* scroll : picScroll_) scroll->setEnabled(on);
}

void frmMain::ExtendMenu(bool extended) {
  SetBackground(CheckingPicture(extended ? "bar_extended" : "bar_short"));
  // Applies the current fade level again, so a menu opened in the middle of a fade does not jump
  // to full strength.
  SetFormOpacity(this, App().windows.FormAlphaMax);
  App().windows.MenuExtended = extended;
}

// Mode 1 prepares the box for typing; any other mode puts the placeholder in. The name of the
// box's font records which of the two is in force, so it must change only together with the style.
void frmMain::SetInputTextStyle(int mode) {
  WindowState& windows = App().windows;
  const int size = App().account.InputFontSize;
  QString font;
  if (mode == 1) {
    // Already in typing style: returning here keeps the text and the colours of its parts when the
    // box gets the focus again.
    if (txtInput_->FontName() == InputBox::kTypingFont) return;
    // The placeholder goes; text an essay check has put into the box stays.
    if (txtInput_->FontName() == InputBox::kPlaceholderFont && !App().handoff.EssayChecking) {
      txtInput_->SetText(QString());
    }
    font = InputBox::kTypingFont;
  } else {
    // An emptied box shows the placeholder again whenever it is left.
    txtInput_->SetText(kPlaceholderText);
    font = InputBox::kPlaceholderFont;
  }
  txtInput_->SetBoxFont(font, size);
  // Everything is selected first, so that the colour, font and size below apply to the whole text.
  txtInput_->SetSelection(0, static_cast<int>(txtInput_->Text().size()));
  txtInput_->SetSelColor(kTypingColour);
  txtInput_->SetSelFontName(font);
  txtInput_->SetSelFontSize(size);
  windows.InputStyleOn = mode == 1;
}

void frmMain::imgMenu_Click(int index) { menu_.imgMenu_Click(index); }

bool frmMain::PassStringToEngine() { return check_.PassStringToEngine(); }

bool frmMain::CloseAppProcdure() { return closing_.CloseAppProcdure(); }

void frmMain::ShowInterruptItem(bool show) {
  // The two pictures take turns: one is shown exactly when the other is hidden.
  imgMenu_[mainbar::kInterruptItem]->setVisible(show);
  imgMenu_[mainbar::kClearItem]->setVisible(!show);
}

void frmMain::tmrMouse_Timer() {
  MouseAt(QCursor::pos());
  // Started by the mouse over the bar while another window was active: it
  // stops once the bar has collapsed behind the mouse.
  if (!isActiveWindow() && !App().windows.MenuExtended) tmrMouse_.stop();
}

void frmMain::MouseAt(const QPoint& globalPos) {
  WindowState& windows = App().windows;
  if (App().handoff.EssayChecking) {
    // The bar stays short during an essay check.
    ExtendMenu(false);
    return;
  }
  // The mouse over the bar opens the menu. It closes only when the mouse is outside and the input
  // has no focus, so it stays open while the learner types. Testing MenuExtended first avoids
  // setting the same picture at every 50 ms tick.
  if (MouseInsideBar(frameGeometry(), globalPos)) {
    if (!windows.MenuExtended) ExtendMenu(true);
  } else if (!windows.InputHasFocus && windows.MenuExtended) {
    ExtendMenu(false);
  }
}

void frmMain::tmrTransparentForm_Timer() {
  WindowState& windows = App().windows;
  const MainBarFadeTick tick =
      AdvanceMainBarFade(windows.FormAlphaMax, windows.AlphaStep, App().account.transformValue);
  // Stored even when nothing is applied: the next tick starts from it, and ExtendMenu uses it for
  // the opacity.
  windows.FormAlphaMax = tick.alpha;
  if (tick.stopTimer) tmrTransparentForm_.stop();
  // Reached at the end of the fade that DoCloseAppEffect starts, so closing the program goes
  // through this timer.
  if (tick.endProgram) {
    EndOfProgram();
  } else if (tick.apply) {
    SetFormOpacity(this, tick.alpha);
  }
}

void frmMain::EndOfProgram() {
  // Every window goes, the most recent first; the bar is the last.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
    QWidget* window = *it;
    // Skipped because this method is still running on the bar, which is unloaded at the end.
    if (window == this) continue;
    // Skinned windows are taken down through Unload, and only when loaded; other visible windows
    // are just hidden.
    if (auto* skinned = qobject_cast<SkinnedWindow*>(window)) {
      if (skinned->IsLoaded()) skinned->Unload();
    } else if (window->isVisible()) {
      window->hide();
    }
  }
  if (App().windows.BrowserOpen) frmBrowser().Unload();
  Unload();
  EndProgramNow();
}

void frmMain::txtInput_GotFocus() {
  // The style is settled before the focus is recorded: on a first visit this removes the
  // placeholder.
  SetInputTextStyle(1);
  App().windows.InputHasFocus = true;
}

void frmMain::txtInput_LostFocus() {
  // Only an empty box gets the placeholder back; a sentence stays as it is when the learner goes
  // elsewhere.
  if (txtInput_->Text().isEmpty()) SetInputTextStyle(0);
  App().windows.InputHasFocus = false;
}

void frmMain::txtInput_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
  if (button == Qt::RightButton) frmMenu().Popup(globalPos);
}

void frmMain::picScroll_MouseUp(int index) {
  if (index != 0 && index != 1) return;
  picScroll_[index]->ResetImage();
  // Up and Down are handled by the input box, so it gets the focus before the key arrives.
  txtInput_->setFocus();
  // Sent like a key press of the learner's, without waiting for it.
  const Qt::Key key = index == 0 ? Qt::Key_Up : Qt::Key_Down;
  // Qt takes ownership of a posted event, so it must come from new and is not deleted here.
  QCoreApplication::postEvent(txtInput_, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void frmMain::SetMenuWindows(MenuWindows windows) { menu_.SetWindows(std::move(windows)); }

void frmMain::SetUploadRun(CloseProcedure::UploadRun run) { closing_.SetUploadRun(std::move(run)); }

// Starts keeping keys typed while the bar is parked; TypeKeptKeys ends it and replays them.
void frmMain::KeepTypedKeys() { keptKeys_ = std::make_unique<KeptKeys>(this); }

void frmMain::TypeKeptKeys() {
  if (!keptKeys_) return;
  // The events are owned by unique_ptr and cannot be copied. Sharing the vector lets the delayed
  // lambda hold it and keeps the events alive until they are sent.
  auto keys = std::make_shared<std::vector<std::unique_ptr<QKeyEvent>>>(keptKeys_->Take());
  // The filter is removed before the replay, so it cannot catch the same keys again.
  keptKeys_.reset();
  if (keys->empty()) return;
  // From the event loop: an Enter among them starts a check, which whoever
  // gave the bar back need not wait for.
  QTimer::singleShot(0, this, [this, keys] {
    // Checked when the timer fires, because the bar may have been unloaded, disabled or parked
    // again since; the keys are then dropped.
    if (!IsLoaded() || !isEnabled() || IsParkedWindow(this)) return;
    FocusInput();
    // Typed as the learner typed them: the placeholder goes first.
    SetInputTextStyle(1);
    // sendEvent delivers at once and in order and does not take ownership; the vector frees the
    // events afterwards.
    for (const std::unique_ptr<QKeyEvent>& key : *keys)
      QCoreApplication::sendEvent(txtInput_, key.get());
  });
}

ClipboardMenu& frmMain::frmMenu() {
  if (!frmMenu_) frmMenu_ = std::make_unique<ClipboardMenu>(*txtInput_);
  return *frmMenu_;
}

QString frmMain::InputText() const { return txtInput_->Text(); }

void frmMain::SetInputText(const QString& text) { txtInput_->SetText(text); }

void frmMain::SetInputSelection(int start, int length) { txtInput_->SetSelection(start, length); }

void frmMain::SetInputSelColor(quint32 rgb) { txtInput_->SetSelColor(rgb); }

void frmMain::FocusInput() {
  if (isVisible()) activateWindow();
  txtInput_->setFocus();
}

// Taking the focus from the input triggers txtInput_LostFocus, which lets the menu shorten and an
// empty box show its placeholder.
void frmMain::FocusHiddenBox() { txtFocus_->setFocus(); }

void frmMain::SetEnabled(bool enabled) { setEnabled(enabled); }

// Remembers the place ParkWindow reports, which Unpark needs, so Park has to come first.
void frmMain::Park() { parkedFromLeft_ = qRound(ParkWindow(this)); }

void frmMain::Unpark() { UnparkWindow(this, parkedFromLeft_); }

void frmMain::DoCloseAppEffect() {
  // Only reverses the fade and returns at once; tmrTransparentForm_Timer does the rest, up to
  // ending the program.
  App().windows.AlphaStep = kMainBarFadeOutStep;
  tmrTransparentForm_.start();
}

void frmMain::NavigateSecondTab(const QString& url) { frmBrowser().GoNavigate(url, 2); }

void frmMain::PostInSecondTab(const QString& url, const QByteArray& body) {
  frmBrowser().GoPostPage(url, body, 2);
}

void frmMain::ShowSuggestWindow() { SuggestWindow().ShowWindow(); }

void frmMain::HideSuggestTabs() { SuggestWindow().HideTabs(); }

void frmMain::ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin) {
  SuggestWindow().ShowSuggest(kind, list, origin);
}

QString frmMain::SelectedText() const { return txtInput_->SelText(); }

// Leaves the caret where the selection began.
void frmMain::ClearSelection() { txtInput_->SetSelection(txtInput_->SelStart(), 0); }

void frmMain::SetBarLeft(int leftTwips) { SetLeftTwips(this, leftTwips); }

void frmMain::ShowCorrection(const QString& sentence) {
  // Comes before the font and colour because SetText leaves the new sentence selected, and both
  // then cover all of it.
  txtInput_->SetText(sentence);
  txtInput_->SetSelFontName(InputBox::kTypingFont);
  txtInput_->SetSelColor(kTypingColour);
  FocusInput();
}

void frmMain::ClearInput() { txtInput_->SetText(QString()); }

void frmMain::changeEvent(QEvent* event) {
  SkinnedWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !IsLoaded()) return;
  // Form_Activate and Form_Deactivate.
  if (isActiveWindow()) {
    // The mouse is polled while the bar is active; when it is not, eventFilter starts the timer
    // again once the mouse comes over the bar.
    tmrMouse_.start();
  } else {
    tmrMouse_.stop();
  }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the present native window, so events from one replaced after a flag change are
  // ignored.
  if (watched != windowHandle() || !IsLoaded()) return SkinnedWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A click anywhere on the bar brings it to the front and makes it the
      // active window, also where no window manager would (a bare X server).
      raise();
      activateWindow();
      break;
    case QEvent::Enter:
    case QEvent::MouseMove:
      // The menu opens under the mouse whichever window was active before.
      if (!tmrMouse_.isActive()) tmrMouse_.start();
      break;
    default:
      break;
  }
  // The event is watched, not consumed, so the control under the mouse still gets its click.
  return SkinnedWindow::eventFilter(watched, event);
}

void frmMain::mousePressEvent(QMouseEvent* event) {
  // drag_ carries the state of a window drag from press through move to release.
  drag_.Press(this, event);
  event->accept();
}

void frmMain::mouseMoveEvent(QMouseEvent* event) { drag_.Move(this, event); }

void frmMain::mouseReleaseEvent(QMouseEvent* event) {
  drag_.Release();
  event->accept();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // The window manager's close does what the quit picture does: it asks
  // first and ends the program in order. The bar itself only ever hides.
  event->ignore();
  if (IsLoaded() && isEnabled()) {
    // Queued, so the quit question opens after this close event has returned. Picture 8 is the
    // quit picture.
    QMetaObject::invokeMethod(
        this, [this] { imgMenu_Click(8); }, Qt::QueuedConnection);
  }
}

void frmMain::OnUnload() {
  // Stopped so that no tick changes a bar that has been unloaded; Form_Load starts both again.
  tmrMouse_.stop();
  tmrTransparentForm_.stop();
}

frmMain& MainBar() {
  // Made on the first call, so a QApplication must exist by then. It is not deleted here and lives
  // until the process ends.
  static frmMain* bar = new frmMain;
  return *bar;
}

}  // namespace vm
