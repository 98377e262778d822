#pragma once
#include <QString>
#include <QtGlobal>

namespace vm {

// What the essay check needs of the essay window frmEssay. The window
// implements it; tests use a fake. Positions are 0-based character indexes
// of the input box's text; colours are 0xRRGGBB.
class EssayWindowView {
 public:
  // Which buttons the window shows during and after a check.
  enum class Layout {
    Typing,      // the text given back to the learner: "取消", "送出" and the close box
    Checking,    // only the interrupt button "取消"; no close box
    Unfinished,  // after a break-off: the close box only
    Finished,    // after a finished check: the close box and the command buttons
  };

  virtual ~EssayWindowView() = default;

  // The input box txtInput. The check accepts line breaks in any form and
  // writes them back as CR LF.
  virtual QString EssayText() const = 0;
  virtual void SetEssayText(const QString& text) = 0;
  // Restyles `length` characters from `start`: colour, bold, and the further
  // character style that marks the sentence under check switched on
  // (`marked`) or off.
  virtual void StyleEssayText(int start, int length, quint32 rgb, bool marked) = 0;
  virtual void FocusEssayInput() = 0;

  // Parks the window (Left -20000 twips) while a message box is open and
  // during a correction in the main bar.
  virtual void Park() = 0;
  // Centres the window on the screen (CenterForm), which also brings it back.
  virtual void CenterForm() = 0;
  // Normal pictures of the close box and the buttons.
  virtual void picButtonsResetImage() = 0;
  virtual void ShowLayout(Layout layout) = 0;

  // The main bar's Left (twips) that the window saved when it loaded.
  virtual int MainBarLeft() const = 0;

  // ShowEssayResultHtml: the report of the essay; `review` false right
  // after a check.
  virtual void ShowEssayResultHtml(const QString& essayId, bool review) = 0;
};

}  // namespace vm
