#pragma once
#include <QLabel>
#include <QString>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The window that lists every stored wrong sentence of one error code, one
// sentence per line, with the parts the engine marked on white. The
// error-statistics window fills it (ShowErrSentence) and shows it. Its width
// is fixed; its height stays between its design height and 650 pixels.
class frmErrSentence : public SkinnedWindow {
  Q_OBJECT
 public:
  frmErrSentence();
  ~frmErrSentence() override;

  // Form_Load: ErrSentenceOpen set, the design size as the minimum, a blank
  // page, the hand pointer on the close box, centred, the fade-in.
  void Form_Load();
  // Loads the window when it is not loaded (also while it fades out after
  // its close box), then shows it modeless.
  void ShowWindow();
  // Writes the page of `errcode` into webMain, loading the window first when
  // needed. Does not show the window.
  void ShowErrSentence(const QString& errcode);
  // The close box: the window fades out and unloads; ErrSentenceOpen is
  // cleared at once.
  void closeForm() override;

  BrowserControl* webMain() const { return webMain_; }
  SkinButton* imgClose() const { return imgClose_; }
  double MinWidthTwips() const { return minWidth_; }
  double MinHeightTwips() const { return minHeight_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void OnUnload() override;

 private:
  void LoadUnlessOpen();
  void Form_Resize();

  QLabel* picBackground_;
  QLabel* imgBG_;
  BrowserControl* webMain_;
  SkinButton* imgClose_;
  double minWidth_ = 0;
  double minHeight_ = 0;
};

// The one window, made on first use.
frmErrSentence& ErrSentenceWindow();
// Deletes the window (its page goes before the browser profile does): when
// the program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseErrSentenceWindow();

}  // namespace vm
