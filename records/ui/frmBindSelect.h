#pragma once
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <array>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class SkinButton;

// The export layout dialog: "將句子併為一個段落" (one paragraph, answer "1") or
// "句子各自獨立為一行" (one sentence per line, answer "2", chosen at the first
// display). Shown modal; it hides rather than unloads when it closes, so the
// answer stays readable and the option chosen last stays chosen next time.
class frmBindSelect : public SkinnedWindow {
  Q_OBJECT
 public:
  frmBindSelect();
  ~frmBindSelect() override;

  // Shows the dialog modal (loading it at the first display), fades it in
  // and returns once it has faded out: the answer, as lblOpt holds it.
  QString ShowModal();

  // 0 OK: "1" when option 0 is chosen, otherwise "2"; 1 Cancel: empty.
  void picButtons_Click(int index);
  // A click on an option's caption chooses that option.
  void lblOption_Click(int index);
  void closeForm() override;

  // The answer of the last display: "1", "2", or empty when cancelled.
  QString lblOpt() const { return lblOpt_; }
  QRadioButton* optLink(int index) const { return optLink_[index]; }
  QLabel* lblOption(int index) const { return lblOption_[index]; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }

 protected:
  void OnFadedOut() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();

  std::array<QRadioButton*, 2> optLink_{};
  std::array<QLabel*, 2> lblOption_{};
  std::array<SkinButton*, 2> picButtons_{};
  QString lblOpt_;
  bool closing_ = false;
};

}  // namespace vm
