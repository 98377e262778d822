#pragma once
#include <QString>

namespace vm {

// A message box of the updater; every box has the OK button only.
struct UpdateBox {
  enum class Kind {
    Information,  // "軟體更新" boxes, on top of everything
    Exclamation,  // the download's "Error" box, modal to the updater
  };
  Kind kind = Kind::Information;
  QString title;
  QString text;
};

// What the update procedure needs of its window. The window implements it;
// tests give a recording one.
class UpdateView {
 public:
  virtual ~UpdateView() = default;
  // The status-line step: the current line shows the text, pending events
  // run, and the text is added to the ticked log of every step.
  virtual void StatusLine(const QString& text) = 0;
  // A download starts: the inner bar shows at its narrowest and the moving
  // highlight starts.
  virtual void BeginDownloadDisplay() = 0;
  // The downloads have ended: the highlight stops and goes back to its start.
  virtual void EndDownloadDisplay() = 0;
  // The inner bar's width and the percentage.
  virtual void ShowProgress(int percent, int innerWidthTwips) = 0;
  // Shows a box and returns once it has been answered.
  virtual void ShowBox(const UpdateBox& box) = 0;
  // Moves the window off the screen during the removal of the old program,
  // and back, centred across (its height unchanged), afterwards.
  virtual void Park() = 0;
  virtual void ComeBackCentred() = 0;
};

}  // namespace vm
