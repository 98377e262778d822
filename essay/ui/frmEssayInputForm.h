#pragma once
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class SkinButton;

// The own-topic dialog frmEssayInputForm: asks for the title of an own
// essay topic (at most 120 characters; today's "…我的短文" proposed) and
// starts a new essay on it. OK opens a fresh essay window for the topic;
// cancel closes the dialog and, in the campus edition with an assignment
// list, brings the topic chooser back.
class frmEssayInputForm : public SkinnedWindow {
  Q_OBJECT
 public:
  frmEssayInputForm();
  ~frmEssayInputForm() override;

  // The topic chooser, which cancel may show again.
  void SetShowChooser(std::function<void()> showChooser) { showChooser_ = std::move(showChooser); }
  // Unloads the essay list (before a new essay window opens).
  void SetUnloadEssayCollect(std::function<void()> unload) { unloadCollect_ = std::move(unload); }

  // Shows the dialog, loading it when it is not loaded.
  void ShowWindow();
  void Form_Load();
  // The prompt and the proposed title, selected.
  void SetDefaultValue();
  void SetMouseIconHand();
  void picButtonsResetImage();
  // 0 OK, 1 cancel.
  void picButtons_Click(int index);

  QLabel* lblMessage() const { return lblMessage_; }
  QLineEdit* txtInput() const { return txtInput_; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }

 private:
  QLabel* lblMessage_;
  QLineEdit* txtInput_;
  std::array<SkinButton*, 2> picButtons_{};
  std::function<void()> showChooser_;
  std::function<void()> unloadCollect_;
};

}  // namespace vm
