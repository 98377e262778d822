#pragma once
#include <QList>
#include <QString>

namespace vm {

class Database;

// One row of the sentence list: a stored correct single sentence.
struct ListedSentence {
  QString sid;       // trimmed
  QString sentence;  // trimmed, U+2019 turned back into an apostrophe
};

// The learner's correct single sentences (not of an essay) that are not
// marked deleted, of the days of the day list (days in the record-date form
// joined by "#"; an empty list is every day), oldest day first and, within
// a day, in the order they were stored. A day list that names no day lists
// nothing. Empty also when the query fails.
QList<ListedSentence> ReadDaySentences(Database& db, const QString& dates);

// The sentence list page: row n holds the hidden field "rec" n with the
// sentence, the check box "chk" n with the sid and the sentence as a link
// whose double-click checks the box and sends "cmd:passEngine".
QString BuildSentenceListPage(const QList<ListedSentence>& rows);

// The name and id of row n's hidden sentence field.
QString SentenceFieldName(int n);

// The page command of a double-clicked sentence.
inline constexpr char kPassEngineCommand[] = "cmd:passEngine";

}  // namespace vm
