#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <array>

#include "account/FeedbackForm.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class ClickLabel;
class SkinButton;

// The feedback form on the last checked sentence: it shows the sentence the
// last check left in registry.set, takes a remark and, when the learner wants
// an answer, an e-mail address, and posts them with the sentence, its error
// code and the account number to the server's feedback page through a hidden
// form. A strip shows the web site's service page. FeedbackOpen is true while
// it is loaded.
class frmFeedback : public SkinnedWindow {
  Q_OBJECT
 public:
  enum Button { kClose = 0, kSend = 1 };

  frmFeedback();

  // The menu's command: loads the window when it is not loaded, then shows it
  // (not modal).
  void ShowFeedback();
  // FeedbackOpen, the place, the fade-in to FormAlphaMax and the set-up.
  void Form_Load();
  // The set-up: the sentence and its error code read again, the hint in the
  // remark box, the e-mail box emptied and hidden, "不必回覆" selected, the
  // service page loaded.
  void SetDefaultValue();
  // The send button: the checks, the post, the confirmation; the window
  // closes at once when the feedback has gone.
  void OpenWithBrowserForFeedback();
  // Option 0 "不必回覆" hides the e-mail box; option 1 shows it and gives it
  // the focus.
  void optNeedRes_Click(int index);
  void picButtons_Click(int index);

  // The remark as typed (line ends CR LF).
  QString Remark() const;
  const FeedbackSource& Source() const { return source_; }

  QLabel* lblSentence() const { return lblSentence_; }
  QPlainTextEdit* txtDesc() const { return txtDesc_; }
  QRadioButton* optNeedRes(int index) const { return optNeedRes_[index]; }
  ClickLabel* lblNeedRes(int index) const { return lblNeedRes_[index]; }
  QWidget* picEmail() const { return picEmail_; }
  QLineEdit* txtEmail() const { return txtEmail_; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  SkinButton* imgClose() const { return imgClose_; }
  BrowserControl* webServiceMail() const { return webServiceMail_; }
  BrowserControl* webMain() const { return webMain_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the page into the hidden control and submits its form; true once
  // the form has gone.
  bool postPage(const QString& page);
  void keepRemarkWithinLimit();

  QLabel* lblSentence_;
  QPlainTextEdit* txtDesc_;
  std::array<QRadioButton*, 2> optNeedRes_{};
  std::array<ClickLabel*, 2> lblNeedRes_{};
  QWidget* picEmail_;
  QLineEdit* txtEmail_;
  std::array<SkinButton*, 2> picButtons_{};
  SkinButton* imgClose_;
  BrowserControl* webServiceMail_;
  BrowserControl* webMain_;
  FeedbackSource source_;
  bool sending_ = false;  // a send waits for the server
};

// The program's one feedback window, made on first use; released (with its
// browser controls) by ReleaseAccountWindows.
frmFeedback& FeedbackWindow();
void ReleaseFeedbackWindow();

}  // namespace vm
