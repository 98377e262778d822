#pragma once
#include <QLabel>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "essay/EssayCheck.h"
#include "essay/EssayWindowView.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class EssayInputBox;
class SkinButton;

// The windows around the essay window that belong to other parts of essay
// practice (the topic chooser, the essay list, the own-topic dialog). Their
// owners install them; one not installed is skipped.
struct EssayNeighbourWindows {
  std::function<void()> UnloadEssayCollect;   // the essay list frmEssayCollect
  std::function<void()> UnloadEssayInputEdu;  // the topic chooser frmEssayInputEdu
  std::function<void()> ShowEssayInputEdu;
  std::function<void()> ShowEssayInputForm;  // the own-topic dialog frmEssayInputForm
};

// The essay window frmEssay: the borderless, skinned window "短文批改" in
// which the learner writes an essay on the current topic, submits it for the
// sentence-by-sentence check (EssayCheck, with the corrections in the main
// bar), can break the check off, and then reads the report with its
// follow-up commands. While it is loaded the main bar is parked: only one of
// the two is on screen.
//
// Like every window it is made once and lives for the program's life:
// "unload" hides it and resets its controls; the window-level state
// (ReviewMode, MainBarLeft, the check) is kept across unloads.
class frmEssay : public SkinnedWindow, public EssayWindowView {
  Q_OBJECT
 public:
  frmEssay();
  ~frmEssay() override;

  // The topic chooser's entry (and the own-topic dialog's): loads the window
  // for a new practice on CurrentWorkId / CurrentWorkTitle / SelfTopicMode
  // when it is not loaded, and shows it. Callers that start afresh unload
  // it first (Unload()).
  void ShowWindow();

  // What the check needs of the program: the browser window's navigation
  // and the synchronisation run.
  void SetCheckSeams(EssayCheckSeams seams) { seams_ = std::move(seams); }
  void SetNeighbours(EssayNeighbourWindows neighbours) { neighbours_ = std::move(neighbours); }

  // Form_Load: topmost unless a report reloads it, centred, the main bar
  // parked, the placeholder in the input box, the typing layout, the fade-in.
  void Form_Load();
  // The typing layout and the essay state reset for a new text.
  void SetDefaultValue();
  void SetMouseIconHand();
  // 1: the typing style (the placeholder goes); any other: the placeholder.
  void SetInputTextStyle(int mode);
  // StartEssayProcess: the check of the essay in the input box (EssayCheck).
  void StartEssayProcess() { check_->StartEssayProcess(); }
  // The close box: the fade-out, whose end closes the window down.
  void imgClose_Click();
  void tmrCaps_Timer();

  // picButtons: 0 "取消", 1 "送出", 2 "查看題目"; picCommands: 0 "未修原文",
  // 1 "繼續編輯", 2 "開新短文".
  void picButtons_Click(int index);
  void picCommands_Click(int index);

  EssayInputBox* txtInput() const { return txtInput_; }
  BrowserControl* webHtml() const { return webHtml_; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  SkinButton* picCommands(int index) const { return picCommands_[index]; }
  SkinButton* imgClose() const { return imgClose_; }
  QLabel* lblCaps(int index) const { return lblCaps_[index]; }
  EssayCheck& Check() { return *check_; }
  bool ReviewMode() const { return reviewMode_; }

  // EssayWindowView.
  QString EssayText() const override;
  void SetEssayText(const QString& text) override;
  void StyleEssayText(int start, int length, quint32 rgb, bool marked) override;
  void FocusEssayInput() override;
  void Park() override;
  void CenterForm() override;
  void picButtonsResetImage() override;
  void ShowLayout(Layout layout) override;
  int MainBarLeft() const override { return mainBarLeft_; }
  // The report of a stored essay (see EssayReportPage.h), shown over the
  // input area: the window is reloaded around it, so it can be called
  // whether the window is open or not. `review` is false for the report
  // right after a check. While a check runs, a review asked for from
  // elsewhere is refused: the reload would pull the essay from under it.
  void ShowEssayResultHtml(const QString& essayId, bool review) override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void OnFadedOut() override;
  void OnUnload() override;

 private:
  void txtInput_GotFocus();
  bool txtInput_KeyDown(int16_t keyCode, const QString& typed);
  bool txtInput_KeyPress(QChar typed);
  void webHtml_PseudoUrl(const QString& url);
  // The window to the screen's bottom-right corner, so the browser window
  // beside it can be read.
  void MoveToCorner();
  void ShowReportLayout();
  // "取消", "送出" (and "查看題目" in the campus edition) and the close box.
  void ShowTypingButtons();
  void Neighbour(const std::function<void()>& window);

  EssayInputBox* txtInput_;
  BrowserControl* webHtml_;
  SkinButton* imgClose_;
  std::array<QLabel*, 2> lblCaps_{};
  std::array<SkinButton*, 3> picButtons_{};
  std::array<SkinButton*, 3> picCommands_{};
  QTimer tmrCaps_;

  EssayCheckSeams seams_;
  EssayNeighbourWindows neighbours_;
  std::unique_ptr<EssayCheck> check_;
  // Window-level state, kept across unloads.
  bool reviewMode_ = false;
  int mainBarLeft_ = 0;
  bool formLoading_ = false;
  // The window parked the main bar at its load and gives it back at unload.
  bool barParked_ = false;
  // "NORMAL" while a report reloads the window (it then stays not topmost).
  QString essayWindowMode_;
};

// The one essay window, made on first use.
frmEssay& EssayWindow();
// Deletes the window (its report page goes before the browser profile
// does); ReleaseEssayWindows calls it.
void ReleaseEssayWindow();

}  // namespace vm
