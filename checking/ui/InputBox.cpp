/*
 * Wraps QTextEdit as the one-sentence input box of the main bar. Key presses are sorted in
 * keyPressEvent: Enter goes to onKeyDown, printable ASCII passes through onKeyPress, and the rest
 * reaches QTextEdit directly. The selection methods work through text cursors, and colour and font
 * changes are merged into the current format, so one property can change without disturbing the
 * others.
 */
#include "checking/ui/InputBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace vm {
namespace {

constexpr int16_t kEnterKey = 13;

// Shift, Ctrl and Alt as the key-down handler counts them (1, 2, 4).
int16_t shiftState(Qt::KeyboardModifiers modifiers) {
  int16_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

void substituteFonts() {
  // Qt's substitution table belongs to the whole application, so filling it once serves later
  // boxes too.
  static bool done = false;
  if (done) return;
  done = true;
  QFont::insertSubstitutions(InputBox::kPlaceholderFont,
                             {"AR PL UKai TW", "TW-Kai", "Noto Serif CJK TC", "Noto Sans CJK TC"});
  QFont::insertSubstitutions(InputBox::kTypingFont, {"Liberation Sans", "Arimo", "DejaVu Sans"});
}

}  // namespace

InputBox::InputBox(QWidget* parent) : QTextEdit(parent) {
  substituteFonts();
  setObjectName("txtInput");
  setAcceptRichText(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  // Keeps QTextEdit's own menu away; the MouseUp signal lets the bar open its clipboard menu
  // instead.
  setContextMenuPolicy(Qt::NoContextMenu);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(24, 27, 34));
  colours.setColor(QPalette::Text, QColor(255, 204, 0));
  colours.setColor(QPalette::Highlight, QColor(80, 96, 130));
  // A selection stays in place while the window is inactive but shows no highlight. This matters
  // because SetText leaves the whole text selected.
  colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
  colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
  setPalette(colours);
  document()->setDocumentMargin(3);
}

QString InputBox::Text() const { return toPlainText(); }

void InputBox::SetText(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  // Inserting leaves the caret at the end with nothing selected, so the new text has to be
  // selected again.
  cursor.select(QTextCursor::Document);
  setTextCursor(cursor);
}

int InputBox::SelStart() const { return textCursor().selectionStart(); }

int InputBox::SelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

// The fragment's plain text has ordinary line breaks, where QTextCursor::selectedText would give
// Unicode paragraph separators.
QString InputBox::SelText() const { return textCursor().selection().toPlainText(); }

void InputBox::SetSelection(int start, int length) {
  QTextCursor cursor = textCursor();
  const int end = qMax(0, static_cast<int>(Text().size()));
  cursor.setPosition(qBound(0, start, end));
  // Both ends are held inside the text: with "abc", start 1 and length 10 select positions 1 to 3.
  // A negative length counts as 0.
  cursor.setPosition(qBound(0, start + qMax(0, length), end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void InputBox::SetSelColor(quint32 rgb) {
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(rgb));
  mergeCurrentCharFormat(format);
}

quint32 InputBox::SelColor() const {
  // rgb() carries alpha in its top byte; the mask turns 0xFFFFCC00 into 0xFFCC00.
  return currentCharFormat().foreground().color().rgb() & 0xFFFFFFu;
}

void InputBox::SetSelFontName(const QString& name) {
  QTextCharFormat format;
  format.setFontFamilies({name});
  mergeCurrentCharFormat(format);
}

void InputBox::SetSelFontSize(int points) {
  QTextCharFormat format;
  format.setFontPointSize(points);
  mergeCurrentCharFormat(format);
}

void InputBox::SetBoxFont(const QString& name, int points) {
  // Remembered as given, because frmMain::SetInputTextStyle compares this name to tell placeholder
  // from typed text.
  fontName_ = name;
  fontSize_ = points;
  QFont font(name);
  font.setPointSize(points);
  setFont(font);
  document()->setDefaultFont(font);
  // The box's font is that of all its text; colours stay.
  QTextCharFormat format;
  format.setFontFamilies({name});
  format.setFontPointSize(points);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format);
  // Covers text typed next; in an empty box the merge above has no characters to change.
  mergeCurrentCharFormat(format);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The box never receives the line break of Enter.
    if (onKeyDown) onKeyDown(kEnterKey, shiftState(event->modifiers()));
    event->accept();
    return;
  }
  const QString typed = event->text();
  // Characters 32 to 126 are filtered. Control keys, Delete (0x7F) and other scripts skip the
  // filter.
  if (onKeyPress && typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() < 0x7F) {
    // Only a 0 matters here: any other answer passes the original event on, not the answered
    // character.
    if (onKeyPress(static_cast<int16_t>(typed[0].unicode())) == 0) {
      event->accept();
      return;
    }
  }
  QTextEdit::keyPressEvent(event);
}

void InputBox::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (event->reason() != Qt::PopupFocusReason) emit GotFocus();
}

void InputBox::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason) emit LostFocus();
}

void InputBox::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  // Sent after QTextEdit has finished with the release, so a listener finds the selection up to
  // date.
  emit MouseUp(event->button(), event->globalPosition().toPoint());
}

}  // namespace vm
