/*
 * Reads the learner's essays into plain structs and lists, and deletes essays together with their
 * sentences. Each function works on the database it is handed and keeps nothing between calls, so
 * a result is a snapshot that a later deletion makes stale. The small helpers turn raw column
 * values into trimmed text, dates and counts for the readers.
 */
#include "essay/EssayTopicRecords.h"

#include <algorithm>

#include "platform/Database.h"
#include "startup/RecordDeletion.h"

namespace vm {
namespace {

// A NULL column becomes an empty text here, so readers need no separate test for it.
QString textOf(const QVariant& value) { return value.toString().trimmed(); }

QDate dayOf(const QVariant& value) { return FromStoredDate(textOf(value)); }

// The wrong sentences of one essay that the learner has not deleted.
const QString kEssayErrors =
    QStringLiteral("SELECT COUNT(*) FROM errsentence WHERE essayId = ? AND upload <> 'D'");

// A query that yields no value counts as 0, so callers cannot tell that case from a true count of
// zero.
qint64 countOf(Database& db, const QString& sql, const QVariantList& params) {
  const QVariant count = db.FirstField(sql, params);
  return count.isValid() ? count.toLongLong() : 0;
}

}  // namespace

// With E1 on one day and E2 and E3 on the next, the count is 3, but the day and the errors are
// those of E3 alone.
TopicFigures ReadTopicFigures(Database& db, const QString& workId) {
  TopicFigures figures;
  figures.count =
      countOf(db, "SELECT COUNT(*) FROM essay WHERE workId = ? AND upload <> 'D'", {workId});
  // The day stays unset and the errors 0, which the topic pages show as dashes.
  if (figures.count == 0) return figures;
  // The last practice of the latest day: ids grow with the time of the
  // practice, as the numbered practices (ReadPractices) count them.
  const QueryResult latest = db.Query(
      "SELECT essayId, sDate FROM essay WHERE workId = ? AND upload <> 'D' "
      "ORDER BY sDate DESC, essayId DESC, rowid DESC LIMIT 1",
      {workId});
  if (latest.empty()) return figures;
  figures.latestDay = dayOf(latest.value(0, "sDate"));
  figures.latestErrors = countOf(db, kEssayErrors, {textOf(latest.value(0, "essayId"))});
  return figures;
}

// The order is visible to the learner: the pages number the practices by their place in this list.
QList<Practice> ReadPractices(Database& db, const QString& workId) {
  const QueryResult rows = db.Query(
      "SELECT essayId, sDate, finalSet FROM essay WHERE workId = ? AND upload <> 'D' "
      "ORDER BY sDate, essayId",
      {workId});
  QList<Practice> practices;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    practices << Practice{textOf(rows.value(i, "essayId")), dayOf(rows.value(i, "sDate")),
                          textOf(rows.value(i, "finalSet")) == u"Y"};
  }
  return practices;
}

// The inner query picks the lowest undeleted rowid of each topic. If rows 1 and 3 belong to T1,
// row 2 to T2, and row 1 is marked 'D', the result is T2 from row 2, then T1 from row 3.
QList<OwnTopicRow> ReadOwnTopics(Database& db, const QList<QString>& assignmentIds) {
  // The first row of each topic, topics in the order they were first stored.
  const QueryResult rows = db.Query(
      "SELECT e.workId, e.quiz, e.finalSet FROM essay e JOIN "
      "(SELECT MIN(rowid) AS first FROM essay WHERE upload <> 'D' GROUP BY workId) f "
      "ON e.rowid = f.first "
      "ORDER BY e.rowid");
  QList<OwnTopicRow> topics;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    const QString workId = rows.value(i, "workId").toString();
    const bool assigned = std::any_of(
        assignmentIds.begin(), assignmentIds.end(),
        [&](const QString& id) { return id.compare(workId, Qt::CaseInsensitive) == 0; });
    if (assigned) continue;
    topics << OwnTopicRow{workId.trimmed(), FromStoredText(textOf(rows.value(i, "quiz"))),
                          textOf(rows.value(i, "finalSet")) == u"A"};
  }
  return topics;
}

// There is no test of the upload mark here, so a row marked 'D' can still supply the title.
std::optional<QString> StoredTopicTitle(Database& db, const QString& workId) {
  const QueryResult rows =
      db.Query("SELECT quiz FROM essay WHERE workId = ? ORDER BY rowid LIMIT 1", {workId});
  if (rows.empty()) return std::nullopt;
  return FromStoredText(textOf(rows.value(0, "quiz")));
}

QList<EssayListRow> ReadEssayListRows(Database& db, const QString& workId) {
  QString sql =
      "SELECT essayId, workId, quiz, newEssay, sDate, finalSet FROM essay "
      "WHERE upload <> 'D'";
  QVariantList params;
  // The condition and its parameter are added together, so placeholders and values stay equal in
  // number.
  if (!workId.isEmpty()) {
    sql += " AND workId = ?";
    params << workId;
  }
  sql += " ORDER BY sDate DESC, rowid";
  const QueryResult rows = db.Query(sql, params);
  QList<EssayListRow> list;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    EssayListRow row;
    row.essayId = textOf(rows.value(i, "essayId"));
    row.workId = textOf(rows.value(i, "workId"));
    row.quiz = FromStoredText(textOf(rows.value(i, "quiz")));
    row.newEssay = FromStoredText(textOf(rows.value(i, "newEssay")));
    row.day = dayOf(rows.value(i, "sDate"));
    row.finalSet = textOf(rows.value(i, "finalSet"));
    // Runs one more query for each essay, so a long list costs as many counts as it has rows.
    row.errors = countOf(db, kEssayErrors, {row.essayId});
    list << row;
  }
  return list;
}

// The && stops at the first deletion that fails, and the transaction then receives false.
bool MarkEssayDeleted(Database& db, const QString& essayId) {
  return db.Transaction([&] {
    return DeleteLearnerRows(db, "essay", "essayId = ?", {essayId}) &&
           DeleteLearnerRows(db, "oksentence", "essayId = ?", {essayId}) &&
           DeleteLearnerRows(db, "errsentence", "essayId = ?", {essayId});
  });
}

// An unknown essayId gives false, and so does a NULL finalSet, since in SQL a comparison with NULL
// is not true.
bool IsEssayDeletable(Database& db, const QString& essayId) {
  return countOf(db, "SELECT COUNT(*) FROM essay WHERE essayId = ? AND finalSet <> 'Y'",
                 {essayId}) > 0;
}

// Rows marked 'D' do not count as new, so deletions alone leave this false.
bool HasNewRecords(Database& db) {
  // All three are asked, as the hand-in has always done.
  const qint64 ok = countOf(db, "SELECT COUNT(*) FROM oksentence WHERE upload = 'N'", {});
  const qint64 wrong = countOf(db, "SELECT COUNT(*) FROM errsentence WHERE upload = 'N'", {});
  const qint64 essays = countOf(db, "SELECT COUNT(*) FROM essay WHERE upload = 'N'", {});
  return ok + wrong + essays > 0;
}

}  // namespace vm
