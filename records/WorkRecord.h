#pragma once
#include <QDate>
#include <QList>
#include <functional>

namespace vm {

class Database;

// The daily work record, table workRec: one row per day that has sentence
// rows not marked deleted (single and essay sentences alike), with the
// counts of correct (chkright) and wrong (chkwrong) rows as digit texts and
// dayFlag 'N'. Only the days are read back.

// Rebuilds workRec from scratch: the days of the correct sentences first,
// then `pause` (the daily record window holds its progress box up there for
// a moment), then the wrong sentences' counts merged in. False when a
// statement failed; each half is all or nothing.
bool RebuildWorkRec(Database& db, const std::function<void()>& pause = {});

// One row of the day table.
struct WorkDay {
  QDate day;
  qint64 correct = 0;  // correct single sentences of the day
  qint64 wrong = 0;    // wrong single sentences of the day
  qint64 checks() const { return correct + wrong; }
};

// The days of workRec, newest first, each with its single sentences counted
// afresh from the sentence tables, rows marked deleted left out (they wait
// only for the upload, which may never come without an account). Days with
// no single sentence at all are left out.
QList<WorkDay> ReadWorkDays(Database& db);

}  // namespace vm
