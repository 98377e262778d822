#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vm {

class Database;

// What the topic pages and the essay list read of the learner's essays
// (table essay) and their wrong sentences (table errsentence). Texts read
// from a row are trimmed; titles and essay texts come back with their
// apostrophes (the stored U+2019 turned back). Every read leaves out rows the
// learner deleted ('D'): they stay only until the upload tells the server,
// which without an account never comes.

// One practice of a topic: an essay row.
struct Practice {
  QString essayId;
  QDate day;
  bool handedIn = false;  // finalSet 'Y'
};

// The figures of a topic's line: how often it was practised, and the day and
// the number of wrong sentences of the latest practice (the latest day's
// last practice: the last of ReadPractices).
struct TopicFigures {
  qint64 count = 0;
  QDate latestDay;
  qint64 latestErrors = 0;
};
TopicFigures ReadTopicFigures(Database& db, const QString& workId);

// The practices of a topic by ascending date, then essayId.
QList<Practice> ReadPractices(Database& db, const QString& workId);

// One own topic: its workId and, from its first stored row, the title and
// whether that practice was interrupted (finalSet 'A').
struct OwnTopicRow {
  QString workId;
  QString title;
  bool interrupted = false;
};
// The distinct topics of table essay in the order they were first stored,
// without those whose workId is one of `assignmentIds` (compared without
// case, as the table compares its keys).
QList<OwnTopicRow> ReadOwnTopics(Database& db, const QList<QString>& assignmentIds);

// The title (quiz) of the first stored row of a topic; nothing when the
// topic has no row.
std::optional<QString> StoredTopicTitle(Database& db, const QString& workId);

// One line of the essay list.
struct EssayListRow {
  QString essayId;
  QString workId;
  QString quiz;
  QString newEssay;
  QDate day;
  QString finalSet;
  qint64 errors = 0;  // the wrong sentences of the essay
};
// The essays not marked deleted, of one topic (all topics for an empty
// workId), newest first; rows of one day in the order they were stored.
QList<EssayListRow> ReadEssayListRows(Database& db, const QString& workId);

// Deletes the essay and its correct and wrong sentences, all or none: rows
// the server holds are marked 'D' and stay until a synchronisation run has
// told the server; rows it never confirmed go at once (DeleteLearnerRows).
bool MarkEssayDeleted(Database& db, const QString& essayId);

// True when a row of the essay exists that is not handed in.
bool IsEssayDeletable(Database& db, const QString& essayId);

// True when any row of oksentence, errsentence or essay is still new ('N').
bool HasNewRecords(Database& db);

}  // namespace vm
