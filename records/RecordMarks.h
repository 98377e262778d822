#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vm {

class Database;

// Deleting by the learner marks rows the server holds 'D': they stay in the
// table, left out of every listing, until the next synchronisation run
// tells the server and removes them. Rows the server never confirmed are
// removed at once (DeleteLearnerRows).

// Deletes the correct sentences of these ids, all or none.
bool MarkSentencesDeleted(Database& db, const QStringList& sids);

// Deletes every sentence row of these days, correct and wrong, single
// and essay sentences alike (the essay rows themselves stay), all or none.
bool MarkDaysDeleted(Database& db, const QList<QDate>& days);

// The sentence rows of these days not yet marked deleted, correct and wrong:
// what MarkDaysDeleted would mark.
qint64 CountDaysRecords(Database& db, const QList<QDate>& days);

// The detail line under a delete question: how many records it deletes, so
// that rows ticked out of sight do not go unnoticed.
QString DeleteCountDetail(qint64 records);

}  // namespace vm
