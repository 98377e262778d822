#pragma once
#include <QPoint>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <functional>

namespace vm {

// The main bar's input box txtInput: a rich-text box of one sentence whose
// parts carry their own colour and font. Enter goes to the key-down handler,
// each typed character through the key filter; pasted text is not filtered.
class InputBox : public QTextEdit {
  Q_OBJECT
 public:
  // The placeholder's font: a Kai face, replaced by one the desktop has.
  static inline const QString kPlaceholderFont = QStringLiteral("標楷體");
  static inline const QString kTypingFont = QStringLiteral("Arial");

  explicit InputBox(QWidget* parent = nullptr);

  // txtInput_KeyDown (key code, shift state) and txtInput_KeyPress (typed
  // character): each answers the key to pass on, 0 to drop it.
  std::function<int16_t(int16_t keyCode, int16_t shift)> onKeyDown;
  std::function<int16_t(int16_t keyAscii)> onKeyPress;

  // Text: the whole text. Setting it replaces the text and leaves all of it
  // selected, so that a colour given next covers the sentence.
  QString Text() const;
  void SetText(const QString& text);

  int SelStart() const;
  int SelLength() const;
  QString SelText() const;
  void SetSelection(int start, int length);
  // Colour, font and size of the selection, or of the text typed next at the
  // caret when nothing is selected. Colours are 0xRRGGBB.
  void SetSelColor(quint32 rgb);
  quint32 SelColor() const;
  void SetSelFontName(const QString& name);
  void SetSelFontSize(int points);

  // The box's own font (Font.Name, Font.Size), as it was last given;
  // giving it changes the font of all the text, not its colours.
  QString FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  void SetBoxFont(const QString& name, int points);

 signals:
  // txtInput_GotFocus and txtInput_LostFocus (not for a pop-up menu taking
  // the keyboard for a moment).
  void GotFocus();
  void LostFocus();
  // txtInput_MouseUp: the button released and where, in screen pixels.
  void MouseUp(Qt::MouseButton button, const QPoint& globalPos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString fontName_;
  int fontSize_ = 12;
};

}  // namespace vm
