#pragma once
#include <QString>
#include <QTextEdit>
#include <functional>

namespace vm {

// The essay window's input box txtInput: a rich-text box of several lines in
// which each part of the essay carries its own colour and style during the
// check. Every key goes through the window's key filters first, and pasted
// or dropped text through the same character filter, one character at a
// time.
class EssayInputBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit EssayInputBox(QWidget* parent = nullptr);

  // txtInput_KeyDown (Windows key code) and txtInput_KeyPress (typed
  // character): each answers false to drop the key.
  std::function<bool(int16_t keyCode, const QString& typed)> onKeyDown;
  std::function<bool(QChar typed)> onKeyPress;

  // The whole text, every line break as "\n".
  QString Text() const { return toPlainText(); }
  // Replaces the whole text; CR LF pairs and lone CRs become line breaks.
  void SetText(const QString& text);
  // Colour, weight and the underline of `length` characters from `start`
  // (0-based); the font family too when given. The caret stays where it is.
  void StyleRange(int start, int length, quint32 rgb, bool bold, bool underline,
                  const QString& family = QString());
  // The box's font, for all of its text.
  void SetBoxFont(const QString& family, int points);
  void MoveCaretToEnd();

  // The colour and underline of the character at `position` (tests, and
  // whoever reads the box's styles).
  quint32 ColourAt(int position) const;
  bool UnderlinedAt(int position) const;
  bool BoldAt(int position) const;

 signals:
  void GotFocus();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QTextCharFormat FormatAt(int position) const;
};

}  // namespace vm
