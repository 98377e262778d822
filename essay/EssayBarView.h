#pragma once
#include <QString>

namespace vm {

// What the essay check needs of the main bar frmMain: its place, its input
// box and the menu items 9 (clear the input) and 10 (interrupt the essay
// check). The main bar implements it; tests use a fake. The bar's own Enter
// (and item 10) answer a correction through EngineResult.
class EssayBarView {
 public:
  virtual ~EssayBarView() = default;

  // Sets the bar's Left in twips (-20000 parks it).
  virtual void SetBarLeft(int leftTwips) = 0;
  // The sentence to correct: the input box's whole text, all of it selected,
  // in font "Arial" and amber RGB(255, 204, 0); the box gets the focus.
  virtual void ShowCorrection(const QString& sentence) = 0;
  // Item 10 shown and item 9 hidden (true), or the other way round.
  virtual void ShowInterruptItem(bool show) = 0;
  // Empties the input box.
  virtual void ClearInput() = 0;
};

}  // namespace vm
