#pragma once
#include <QString>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The window of the learner's mistakes by error type: a page with the error
// categories and, folded under each, its error codes with their counts. A
// click on a code chooses it; a double click on it, or the list button after
// a click, opens its stored sentences in the error-sentence window. The main
// bar's menu builds the window afresh every time.
class frmErrList : public SkinnedWindow {
  Q_OBJECT
 public:
  frmErrList();
  ~frmErrList() override;

  // Form_Load: ErrListOpen set, no code chosen, hand pointers, centred, the
  // fade-in.
  void Form_Load();
  // Loads the window when it is not loaded (also while it fades out after
  // its close box), then shows it modeless.
  void ShowWindow();
  // Builds the statistics page and writes it into webHtml, loading the
  // window first when needed. Meanwhile the main bar is parked and the wait
  // box 3005 stands on top. Does not show the window. A call while a build
  // runs does nothing.
  void GetHtmlListAllErrType();

  // The list button (index 0): the chosen code's sentences, or message 22
  // when no code is chosen.
  void picButtons_Click(int index);
  // The close box's and the list button's normal pictures.
  void picButtonsResetImage();
  void SetMouseIconHand();
  // The close box: the window fades out and unloads; ErrListOpen is cleared
  // at once.
  void closeForm() override;

  // A command link of the page (see ReadErrListLink); links from pages the
  // program did not write are ignored.
  void webHtml_BeforeNavigate2(const QString& url, bool fromTrustedOrigin);

  const QString& SelectedErrCode() const { return selectedErrCode_; }
  BrowserControl* webHtml() const { return webHtml_; }
  SkinButton* picButtons(int index) const { return index == 0 ? picButton_ : nullptr; }
  SkinButton* imgClose() const { return imgClose_; }

 protected:
  void OnUnload() override;

 private:
  void LoadUnlessOpen();

  BrowserControl* webHtml_;
  SkinButton* picButton_;
  SkinButton* imgClose_;
  QString selectedErrCode_;
  bool building_ = false;
};

// The one window, made on first use.
frmErrList& ErrListWindow();
// Deletes the window (its page goes before the browser profile does): when
// the program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseErrListWindow();

}  // namespace vm
