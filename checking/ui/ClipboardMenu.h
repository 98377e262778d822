#pragma once
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPoint>

namespace vm {

class InputBox;

// The clipboard menu of the main bar's input box (frmMenu): copy, cut and
// paste of the input's selection, popped up by a right-button release in the
// box. Made on the first pop-up, it keeps no data of its own.
class ClipboardMenu : public QObject {
  Q_OBJECT
 public:
  explicit ClipboardMenu(InputBox& box, QObject* parent = nullptr);
  ~ClipboardMenu() override;

  // Pops mnuTextPopup up at a place in screen pixels; returns at once.
  void Popup(const QPoint& globalPos);

  // Copy: the clipboard is emptied, then holds the selected text.
  void mnuTextCopy_Click();
  // Cut: the clipboard holds the selected text, as after Copy; the selection
  // is removed from the box.
  void mnuTextCut_Click();
  // Paste: the selection (or the caret) is replaced by the clipboard's text,
  // or by nothing when it holds no text.
  void mnuTextPaste_Click();

  QMenu* mnuTextPopup() { return &popup_; }

 private:
  InputBox& box_;
  QMenu popup_;
};

}  // namespace vm
