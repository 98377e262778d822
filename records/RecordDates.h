#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vm {

// The record-date form that the learner's pages show and that day lists
// carry ("2014/3/2": year, month and day joined by "/", no leading zeros).
// The database keeps the same days as 'YYYY-MM-DD'.

// A day in the record-date form (leading zeros are accepted as well);
// nothing for any other text.
std::optional<QDate> ParseRecordDate(const QString& text);

// The days of a day list, days in the record-date form joined by "#".
// Entries that are not days (an empty one, say) are left out.
QList<QDate> ParseDayList(const QString& dates);

// The days in the record-date form joined by "#", no "#" at either end.
QString JoinDayList(const QList<QDate>& days);

// A stored 'YYYY-MM-DD' date in the record-date form; the trimmed text as it
// stands when it is not a stored date.
QString RecordDateOfStored(const QString& stored);

}  // namespace vm
