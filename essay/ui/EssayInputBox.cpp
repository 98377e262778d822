/*
 * A text box whose input passes through two callbacks set by its window. A key goes to onKeyDown,
 * then to onKeyPress if it typed one character, and reaches QTextEdit only if neither refuses it;
 * pasted text meets onKeyPress alone. Styling works on the document through separate cursors, so a
 * check can recolour text without moving the learner's caret.
 */
#include "essay/ui/EssayInputBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include "startup/skin/InputFilters.h"

namespace vm {

EssayInputBox::EssayInputBox(QWidget* parent) : QTextEdit(parent) {
  setObjectName("txtInput");
  setAcceptRichText(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLineWrapMode(QTextEdit::WidgetWidth);
  // Tab moves on to the next control instead of being typed into the essay.
  setTabChangesFocus(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(255, 255, 255));
  colours.setColor(QPalette::Text, QColor(50, 50, 50));
  setPalette(colours);
}

void EssayInputBox::SetText(const QString& text) {
  QString lines = text;
  // Pairs are replaced before lone CRs; otherwise each CR LF would turn into two line breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
  // Replacing the text through a cursor keeps the undo history, which setPlainText would clear.
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(lines);
}

void EssayInputBox::StyleRange(int start, int length, quint32 rgb, bool bold, bool underline,
                               const QString& family) {
  const int end = static_cast<int>(Text().size());
  QTextCursor cursor(document());
  // Both ends are held inside the text: with 10 characters, start 8 and length 5 style 8 to 10,
  // and a negative length selects nothing.
  cursor.setPosition(qBound(0, start, end));
  cursor.setPosition(qBound(0, start + qMax(0, length), end), QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(rgb));
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  format.setFontUnderline(underline);
  if (!family.isEmpty()) format.setFontFamilies({family});
  // Merging changes only the properties set above, so the point size stays, and the family too
  // when none is given.
  cursor.mergeCharFormat(format);
  // Text typed next takes the style of the text around it.
  if (cursor.selectionEnd() == end) mergeCurrentCharFormat(format);
}

void EssayInputBox::SetBoxFont(const QString& family, int points) {
  QFont font(family);
  font.setPointSize(points);
  setFont(font);
  document()->setDefaultFont(font);
  // Text that carries its own font ignores the document default, so the font is also merged into
  // the existing characters and into what is typed next.
  QTextCharFormat format;
  format.setFontFamilies({family});
  format.setFontPointSize(points);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format);
  mergeCurrentCharFormat(format);
}

void EssayInputBox::MoveCaretToEnd() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

QTextCharFormat EssayInputBox::FormatAt(int position) const {
  // Position 0 is therefore read with the cursor at 1; in an empty text the cursor stays at 0.
  QTextCursor cursor(document());
  // The format of a character is the one the cursor reports right after it.
  cursor.setPosition(qBound(0, position + 1, static_cast<int>(Text().size())));
  return cursor.charFormat();
}

quint32 EssayInputBox::ColourAt(int position) const {
  // The mask drops the alpha byte, so 0xFF323232 compares equal to the 0x323232 given to
  // StyleRange.
  return FormatAt(position).foreground().color().rgb() & 0xFFFFFFu;
}

bool EssayInputBox::UnderlinedAt(int position) const { return FormatAt(position).fontUnderline(); }

bool EssayInputBox::BoldAt(int position) const {
  return FormatAt(position).fontWeight() >= QFont::Bold;
}

void EssayInputBox::keyPressEvent(QKeyEvent* event) {
  const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
  const QString typed = event->text();
  if (onKeyDown && !onKeyDown(WindowsKeyCode(event->key(), keypad), typed)) {
    event->accept();
    return;
  }
  // Keys without text, such as the arrows, skip this filter and are judged by onKeyDown alone.
  if (onKeyPress && typed.size() == 1 && !onKeyPress(typed[0])) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void EssayInputBox::insertFromMimeData(const QMimeData* source) {
  if (!onKeyPress || !source->hasText()) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  // A character the learner cannot type cannot be pasted either: the
  // upload's "<@>" marker, for one, never comes into an essay.
  QString kept;
  // Line breaks are put to the filter like any other character, so it also decides whether pasted
  // lines stay apart.
  for (const QChar c : source->text()) {
    if (onKeyPress(c)) kept += c;
  }
  insertPlainText(kept);
}

void EssayInputBox::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  // Focus coming back from a closed popup, such as the context menu, is not reported as a new
  // entry into the box.
  if (event->reason() != Qt::PopupFocusReason) emit GotFocus();
}

}  // namespace vm
