#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// What the word-bank clients change of the collocation look-up window
// (frmCollocation). The window implements it; tests record the calls.
class WordBankView {
 public:
  virtual ~WordBankView() = default;
  // picButtons(0) and picButtons(1), the collocation and similar-word searches.
  virtual void ShowSearchButtons(bool visible) = 0;
  // picButtons(2), the view-examples button.
  virtual void ShowExamplesButton(bool visible) = 0;
  virtual void SetWindowEnabled(bool enabled) = 0;
  // cboCollect; disabled after a "not found" until the next listed result.
  virtual void SetCollectEnabled(bool enabled) = 0;
  // Shows the collocation result controls with the items listed (the list
  // enabled, blinking arrow, first item selected and its example caption).
  virtual void ShowCollocations(const QStringList& items) = 0;
  // lblCaps, the caption line at the top of the window.
  virtual void SetCaption(const QString& text) = 0;
  // Writes a page of similar words into tab 1 of the browser window.
  virtual void ShowSimilarWordsPage(const QString& page) = 0;
};

}  // namespace vm
