#pragma once
#include <QString>
#include <QtGlobal>

#include "checking/EngineAnswer.h"

namespace vm {

// What the sentence check and the close procedure need of the main bar window
// (and, through it, of the browser window and the suggestion pop-up). The
// main bar implements it; tests use a fake. Colours are 0xRRGGBB.
class MainBarView {
 public:
  virtual ~MainBarView() = default;

  // The input box txtInput.
  virtual QString InputText() const = 0;
  // Replaces the whole text of the input box.
  virtual void SetInputText(const QString& text) = 0;
  // Selection start and length (length 0 places the caret).
  virtual void SetInputSelection(int start, int length) = 0;
  // Colour of the selected text, or of the text typed next at the caret.
  virtual void SetInputSelColor(quint32 rgb) = 0;
  // Gives the input box the focus.
  virtual void FocusInput() = 0;
  // Gives the focus to the hidden box txtFocus, so the input box keeps the
  // learner's text until the learner clicks into it again.
  virtual void FocusHiddenBox() = 0;

  // The bar's Enabled state: disabled, no click or key reaches it.
  virtual void SetEnabled(bool enabled) = 0;
  // Remembers the bar's Left and moves it off screen (Left -20000 twips).
  virtual void Park() = 0;
  // Puts the bar back at the Left that Park remembered.
  virtual void Unpark() = 0;
  // Starts the fade-out whose last tick unloads every window and ends the
  // program (AlphaStep -10 and the bar's fade timer).
  virtual void DoCloseAppEffect() = 0;

  // The browser window's second tab: opens an address there.
  virtual void NavigateSecondTab(const QString& url) = 0;
  // The browser window's second tab: shows "about:blank", writes this page
  // into it and submits its first form; the server's answer is shown there.
  virtual void SubmitFormPageInSecondTab(const QString& formPage) = 0;

  // The suggestion pop-up frmSuggest: shows it modeless (loading it when
  // needed).
  virtual void ShowSuggestWindow() = 0;
  // Hides both tab pictures of the pop-up.
  virtual void HideSuggestTabs() = 0;
  // frmSuggest.ShowSuggest: kind "COL" or "SYN"; the list is items joined by
  // ",", or, from the local engine, the path of its list file with one item
  // per line.
  virtual void ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin) = 0;
};

}  // namespace vm
