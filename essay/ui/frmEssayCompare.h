#pragma once
#include <QString>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The first-text view frmEssayCompare: a small skinned window that shows an
// essay as the learner first typed it, before any correction, so that it
// can be read beside the report. It has no buttons but the close box and no
// open flag; the essay window and the topic windows unload it whenever a new
// practice starts. Closing it changes nothing of the essay practice.
class frmEssayCompare : public SkinnedWindow {
  Q_OBJECT
 public:
  frmEssayCompare();
  ~frmEssayCompare() override;

  // Shows the window (loading it first when needed) and writes the page of
  // the text (see FirstTextPage.h); a second call rewrites it in place.
  void ShowHtml(const QString& text);
  void SetDefaultValue() {}
  void SetMouseIconHand();
  void picButtonsResetImage();
  // The close box: the fade-out, at whose end the window unloads.
  void imgClose_Click() { StartFadeOut(); }

  BrowserControl* webHtml() const { return webHtml_; }

 private:
  // Form_Load: the place 1000 twips right of and 1500 below the centre, the
  // fade-in.
  void Form_Load();
  void webHtml_PseudoUrl(const QString& url);

  BrowserControl* webHtml_;
  SkinButton* imgClose_;
};

// The one first-text view, made on first use.
frmEssayCompare& EssayCompareWindow();
// Deletes the window; ReleaseEssayWindows calls it.
void ReleaseEssayCompareWindow();

}  // namespace vm
