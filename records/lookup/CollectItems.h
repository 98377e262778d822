#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// The word bank's answers as the look-up window lists and shows them.

// The word bank's text for "nothing found".
inline const QString kWordBankNotFound = QStringLiteral("找不到");

// The English collocation of a listed item: the part before the first ">>",
// trimmed of blanks (the whole item, trimmed, when it has none).
QString ExampleTextOfItem(const QString& item);

// The caption of the example search for an item:
// "查看含 [" + the item's English collocation + "] 的例句".
QString ExampleCaption(const QString& item);

// The output file of the local word-bank program (system code page): line 1
// is a title, every further line an item, kept as it stands (blank lines
// included). A line break at the very end of the file ends the last line
// and adds no item.
struct WordBankFile {
  QString title;
  QStringList items;
};
std::optional<WordBankFile> ReadWordBankFile(const QString& path);

// True when the title or an item holds "找不到".
bool IsNotFoundAnswer(const WordBankFile& answer);

// The items trimmed of blanks, empty ones dropped.
QStringList NonBlankItems(const QStringList& items);

// The items of a web answer: split at "<@>", then NonBlankItems.
QStringList WebAnswerItems(const QString& result);

// The page of similar words for tab 1 of the browser window: a white framed
// page, the items one after another in a block, each followed by "<br />",
// or by CR LF when the question came from the suggestion pop-up. Items are
// written as text (HTML-escaped).
QString BuildSimilarWordsPage(const QStringList& items, bool fromPopup);

}  // namespace vm
