#pragma once
#include <QLabel>
#include <array>

#include "essay/TopicChooser.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The topic chooser frmEssayInputEdu: the skinned window "短文寫作" in which
// the learner chooses the topic of an essay practice. It holds two pages on
// the same spot, one in view at a time: the teacher's assignments (webHtml,
// campus edition) and the learner's own topics (webHtml2), and the button
// 開新短文 that starts a new own topic. The pages and their links are the
// window-free TopicChooser's; the window holds the controls.
class frmEssayInputEdu : public SkinnedWindow, public TopicChooserView {
  Q_OBJECT
 public:
  frmEssayInputEdu();
  ~frmEssayInputEdu() override;

  // Shows the window, loading it (and so building its pages) when it is not
  // loaded.
  void ShowWindow();
  // Form_Load: centred, fading in, the assignment list (campus edition),
  // the main bar's Top saved, the own topics, the layout of the edition.
  void Form_Load();
  void SetDefaultValue();
  void SetMouseIconHand();
  // picButtons: 0 start the practice on the chosen topic, 1 close, 2 a new
  // own topic.
  void picButtons_Click(int index);

  TopicChooser& Chooser() { return chooser_; }
  BrowserControl* webHtml() const { return webHtml_; }
  BrowserControl* webHtml2() const { return webHtml2_; }
  QLabel* lblMessage() const { return lblMessage_; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  double SavedMainTop() const { return savedMainTop_; }

  // TopicChooserView.
  void BlankPage(TopicPage page) override;
  void WritePage(TopicPage page, const QString& html) override;
  void ShowButtonsAfterBuild() override;
  void ShowPageLayout(TopicPage page) override;
  void SetPageHidden(TopicPage page, bool hidden) override;
  void MoveOutOfView() override;
  void closeForm() override;
  void picButtonsResetImage() override;

 protected:
  void OnFadedOut() override;
  void OnUnload() override;

 private:
  BrowserControl* Page(TopicPage page) const;

  TopicChooser chooser_;
  BrowserControl* webHtml_;
  BrowserControl* webHtml2_;
  QLabel* lblMessage_;
  SkinButton* imgClose_;
  std::array<SkinButton*, 3> picButtons_{};
  double savedMainTop_ = 0;
};

}  // namespace vm
