#include "records/WorkRecord.h"

#include "platform/Database.h"

namespace vm {
namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO workRec (sDate, chkright, chkwrong, dayFlag) VALUES (?, ?, ?, 'N')");

// The days of one sentence table with their rows not marked deleted; rows
// without a proper date belong to no day.
QList<std::pair<QDate, qint64>> dayCounts(Database& db, const QString& table, bool* ok) {
  const QueryResult result = db.Query("SELECT sDate, COUNT(*) FROM " + table +
                                      " WHERE upload <> 'D' GROUP BY sDate ORDER BY sDate");
  *ok = result.ok;
  QList<std::pair<QDate, qint64>> counts;
  for (const QVariantList& row : result.rows) {
    const QDate day = FromStoredDate(row.value(0).toString().trimmed());
    if (day.isValid()) counts.append({day, row.value(1).toLongLong()});
  }
  return counts;
}

// A row the learner deleted waits only for the upload: the day no longer
// counts it.
qint64 singleSentences(Database& db, const QString& table, const QDate& day) {
  return db
      .FirstField("SELECT COUNT(*) FROM " + table +
                      " WHERE sDate = ? AND upload <> 'D' AND (essayId = '0' OR essayId = '')",
                  {day})
      .toLongLong();
}

}  // namespace

bool RebuildWorkRec(Database& db, const std::function<void()>& pause) {
  const bool correctDone = db.Transaction([&] {
    bool ok = false;
    const auto counts = dayCounts(db, QStringLiteral("oksentence"), &ok);
    if (!ok || !db.Exec(QStringLiteral("DELETE FROM workRec"))) return false;
    for (const auto& [day, count] : counts)
      if (!db.Exec(kInsert, {day, QString::number(count), QStringLiteral("0")})) return false;
    return true;
  });
  if (pause) pause();
  const bool wrongDone = db.Transaction([&] {
    bool ok = false;
    const auto counts = dayCounts(db, QStringLiteral("errsentence"), &ok);
    if (!ok) return false;
    for (const auto& [day, count] : counts) {
      const bool known =
          db.FirstField(QStringLiteral("SELECT COUNT(*) FROM workRec WHERE sDate = ?"), {day})
              .toLongLong() > 0;
      const bool stored =
          known ? db.Exec(QStringLiteral("UPDATE workRec SET chkwrong = ? WHERE sDate = ?"),
                          {QString::number(count), day})
                : db.Exec(kInsert, {day, QStringLiteral("0"), QString::number(count)});
      if (!stored) return false;
    }
    return true;
  });
  return correctDone && wrongDone;
}

QList<WorkDay> ReadWorkDays(Database& db) {
  QList<WorkDay> days;
  const QueryResult result =
      db.Query(QStringLiteral("SELECT sDate FROM workRec ORDER BY sDate DESC"));
  for (const QVariantList& row : result.rows) {
    WorkDay day;
    day.day = FromStoredDate(row.value(0).toString().trimmed());
    if (!day.day.isValid()) continue;
    day.correct = singleSentences(db, QStringLiteral("oksentence"), day.day);
    day.wrong = singleSentences(db, QStringLiteral("errsentence"), day.day);
    if (day.checks() > 0) days.append(day);
  }
  return days;
}

}  // namespace vm
