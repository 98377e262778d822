#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace vm {

// A new record id: the whole seconds from 2006/01/01 00:00:00 to now (both
// local wall-clock time) followed by a five-digit counter 00001..12799 that
// goes up by one per call and wraps to 00001. No id repeats within a run: when
// the counter wraps while the seconds part has not moved on, the id takes the
// next second. Used as sid/id of the sentence tables, essayId, the workId of
// an own topic and the throw-away tid of page addresses.
QString NewRecordId();
// The same, with the clock already read: a caller that makes many ids at once
// (a downloaded page of rows) reads the clock once for all of them. A moment
// earlier than the last id's never brings an id of this run back.
QString NewRecordIdAt(const QDateTime& moment);
// The day a record id was made, as its seconds part tells it; none when the
// text is not such an id.
std::optional<QDate> RecordIdDay(const QString& id);
// The record clock's reading of now (local time).
QDateTime RecordClockNow();

// The clock behind record ids and the default essay title (local time).
// Tests set their own; an empty function puts the system clock back.
void SetRecordClock(std::function<QDateTime()> clock);
// Starts the record id counter afresh, as at program start (tests).
void ResetRecordIdCounter();

// Year, separator, month, separator, day, without leading zeros ("/" gives
// the record date form 2014/3/2).
QString FormatDate(const QDate& date, const QString& separator);
// Year, separator, two-digit month, separator, two-digit day.
QString FormatDatePadded(const QDate& date, const QString& separator);

// The title, or for an empty one today's date as eight digits followed by "我的短文".
QString GetEssayTitle(const QString& title);

// The error code at the head of an engine result item: every "!" removed,
// the text before the first "#", trimmed, at most six characters.
QString GetErrCodeHead(const QString& text);

// The first of the last two digits of a version's minor number ("3.18.5"
// gives "1", "3.9.2" gives "9"); an empty text for a version without ".".
QString GetMinorVersionDigit(const QString& version);

// Field 0 of the first row of a query on the SQLite database at
// `connectString` (a path), with every value bound as a parameter. An invalid
// QVariant when the database cannot be opened or the query fails.
QVariant GetFirstField(const QString& sql, const QString& connectString,
                       const QVariantList& params = {});

}  // namespace vm
