#pragma once
#include <QLineEdit>
#include <QPoint>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "checking/CloseProcedure.h"
#include "checking/EngineWaitTimer.h"
#include "checking/MainBarView.h"
#include "checking/SentenceCheck.h"
#include "checking/bar/MainBarMenu.h"
#include "checking/ui/KeptKeys.h"
#include "essay/EssayBarView.h"
#include "startup/skin/WordBankQuery.h"
#include "startup/ui/SkinnedWindow.h"
#include "startup/ui/WindowDrag.h"

namespace vm {

class ClipboardMenu;
class InputBox;
class SkinButton;

// The main bar: the borderless strip at the right edge of the screen where
// the learner types one sentence and presses Enter. It holds the input box
// txtInput, the clear / interrupt picture at its left, two scroll buttons at
// its right and, while the mouse is over the bar, the row of nine menu
// pictures below the input. It is loaded once and lives for the whole run;
// its fade-out ends the program.
//
// The checking itself is window-free (SentenceCheck, CloseProcedure); the bar
// is their view (MainBarView), the word-bank query's input box and the essay
// check's place for corrections (EssayBarView).
class frmMain : public SkinnedWindow,
                public MainBarView,
                public WordBankInput,
                public EssayBarView {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  // Loads the bar as the start-up does: Form_Load, which shows it.
  void Load() { Form_Load(); }
  // Form_Load: places the bar (not while SetupReload), applies the
  // always-on-top choice and the font size, starts short, shows the
  // placeholder (not while SetupReload), fades in from 0 to transformValue,
  // and starts the splash's hide timer (not while SetupReload). In the campus
  // edition without a successful login the bar unloads itself at once.
  void Form_Load();

  // The short (false) or extended (true) bar; the top-left corner stays.
  void ExtendMenu(bool extended);
  // 1: the typing style (only while the box is not yet in it); any other
  // value: the placeholder.
  void SetInputTextStyle(int mode);
  void SetMouseIconHand();
  void SetDefaultValue();
  void SetScrollSwitch(bool on);

  // The menu command of picture 0 to 10.
  void imgMenu_Click(int index);
  // Checks the sentence of the input box (see SentenceCheck); false when a
  // check already runs.
  bool PassStringToEngine();
  // The orderly end of the program (see CloseProcedure).
  bool CloseAppProcdure();

  // While an essay sentence waits for its correction in the bar, picture 10
  // (interrupt) stands in the place of picture 9 (clear).
  void ShowInterruptItem(bool show) override;

  // tmrMouse: the menu row extends while the mouse is inside the active bar
  // and collapses once it has left and no input box has the focus.
  void tmrMouse_Timer();
  void MouseAt(const QPoint& globalPos);
  // tmrTransparentForm: one step of the fade.
  void tmrTransparentForm_Timer();

  void txtInput_GotFocus();
  void txtInput_LostFocus();
  void txtInput_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
  // The scroll button's release: the input gets the focus and the caret
  // moves one line up (0) or down (1).
  void picScroll_MouseUp(int index);

  // What the other parts of the program install: the windows of the menu
  // and the upload-only synchronisation run of the close procedure.
  void SetMenuWindows(MenuWindows windows);
  // The windows installed so far; each part of the program installs its own
  // by copying these, setting its entries and handing them back.
  const MenuWindows& InstalledMenuWindows() const { return menu_.Windows(); }
  void SetUploadRun(CloseProcedure::UploadRun run);

  // Keys typed while work under way has the bar taken away (parked,
  // disabled) are kept from KeepTypedKeys on and, once the bar is back,
  // TypeKeptKeys types them into the input box, Enter included: a sentence
  // typed as the bar first shows is never lost to the start-up's work.
  void KeepTypedKeys();
  void TypeKeptKeys();

  InputBox* txtInput() const { return txtInput_; }
  QLineEdit* txtFocus() const { return txtFocus_; }
  SkinButton* imgMenu(int index) const { return imgMenu_[index]; }
  SkinButton* picScroll(int index) const { return picScroll_[index]; }
  bool MouseTimerRunning() const { return tmrMouse_.isActive(); }
  bool FadeTimerRunning() const { return tmrTransparentForm_.isActive(); }
  SentenceCheck& Check() { return check_; }
  EngineWaitTimer& EngineTimer() { return tmrEngineResponse_; }
  CloseProcedure& Closing() { return closing_; }
  ClipboardMenu& frmMenu();

  // MainBarView.
  QString InputText() const override;
  void SetInputText(const QString& text) override;
  void SetInputSelection(int start, int length) override;
  void SetInputSelColor(quint32 rgb) override;
  void FocusInput() override;
  void FocusHiddenBox() override;
  void SetEnabled(bool enabled) override;
  void Park() override;
  void Unpark() override;
  void DoCloseAppEffect() override;
  void NavigateSecondTab(const QString& url) override;
  void PostInSecondTab(const QString& url, const QByteArray& body) override;
  void ShowSuggestWindow() override;
  void HideSuggestTabs() override;
  void ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin) override;

  // WordBankInput.
  QString SelectedText() const override;
  void ClearSelection() override;

  // EssayBarView.
  void SetBarLeft(int leftTwips) override;
  void ShowCorrection(const QString& sentence) override;
  void ClearInput() override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void OnUnload() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyZOrder();
  // The last tick of the fade-out: every window unloaded, the program ends.
  void EndOfProgram();

  InputBox* txtInput_;
  QLineEdit* txtFocus_;
  std::array<SkinButton*, 11> imgMenu_{};
  std::array<SkinButton*, 2> picScroll_{};
  QTimer tmrMouse_;
  WindowDrag drag_;
  QTimer tmrTransparentForm_;
  EngineWaitTimer tmrEngineResponse_;
  SentenceCheck check_;
  CloseProcedure closing_;
  MainBarMenu menu_;
  std::unique_ptr<ClipboardMenu> frmMenu_;
  std::unique_ptr<KeptKeys> keptKeys_;
  double parkedFromLeft_ = 0;
};

// The one main bar, made on first use. The program loads it with
// MainBar().Load().
frmMain& MainBar();

}  // namespace vm
