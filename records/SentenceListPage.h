#pragma once
#include <QList>
#include <QString>

namespace vm {

class Database;

// One row of the sentence list: a stored correct single sentence.
struct ListedSentence {
  QString sid;       // trimmed
  QString sentence;  // trimmed, U+2019 turned back into an apostrophe
  qint64 rowId = 0;  // where the row stands in the list, for reading on after it
  QString storedDay;
};

// The learner's correct single sentences (not of an essay) that are not
// marked deleted, of the days of the day list (days in the record-date form
// joined by "#"; an empty list is every day), oldest day first and, within
// a day, in the order they were stored. A day list that names no day lists
// nothing. Empty also when the query fails. With `after` (a row read
// before) the list goes on after that row; `limit` (when not negative)
// bounds the number of rows read.
QList<ListedSentence> ReadDaySentences(Database& db, const QString& dates,
                                       const ListedSentence* after = nullptr, int limit = -1);

// The sentence list page holding `rows` as rows 1, 2...: row n holds the
// hidden field "rec" n with the sentence, the check box "chk" n with the sid
// and the sentence as a link; a double-click on a sentence ticks its box and
// sends "cmd:passEngine". One style class and one handler serve the whole
// table. The page's addSentenceRows(listing, html) appends table rows
// (SentenceRowsHtml) when the page is that listing's, so that rows meant
// for one listing never land on a later page.
QString BuildSentenceListPage(const QList<ListedSentence>& rows, int listing = 0);

// The table rows of `rows`, numbered from `firstNumber` on.
QString SentenceRowsHtml(const QList<ListedSentence>& rows, int firstNumber);

// The name and id of row n's hidden sentence field.
QString SentenceFieldName(int n);

// The page command of a double-clicked sentence.
inline constexpr char kPassEngineCommand[] = "cmd:passEngine";

}  // namespace vm
