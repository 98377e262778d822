#include "essay/EssayReportRows.h"

#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// Record ids compare without case, as the database compares them.
bool sameId(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString text(const QueryResult& result, size_t row, const QString& column) {
  return TrimBlanks(result.value(row, column).toString());
}

QList<ReportOkRow> okRows(Database& db, const QString& essayId, const QString& order) {
  const QueryResult result =
      db.Query("SELECT essaySId, haveHtm, sentence FROM oksentence WHERE essayId = ? ORDER BY " +
                   order + ", rowid",
               {essayId});
  QList<ReportOkRow> rows;
  for (size_t i = 0; i < result.rows.size(); ++i) {
    rows.append(
        {text(result, i, "essaySId"), text(result, i, "haveHtm"), text(result, i, "sentence")});
  }
  return rows;
}

QHash<QString, QString> outlinesOf(const QList<ReportErrorRow>& errors) {
  QHash<QString, QString> outlines;
  if (errors.isEmpty()) return outlines;
  std::unique_ptr<Database> catalogue = Database::Open(App().env.ErrTypeDbConnectString);
  if (!catalogue) return outlines;
  for (const ReportErrorRow& row : errors) {
    if (outlines.contains(row.errcode)) continue;
    const QueryResult result = catalogue->Query(
        "SELECT outline FROM errmain WHERE errcode = ? ORDER BY rowid LIMIT 1", {row.errcode});
    if (!result.empty()) outlines.insert(row.errcode, text(result, 0, "outline"));
  }
  return outlines;
}

}  // namespace

QList<ReportErrorRow> EssayReportRows::ErrorsOf(const QString& essaySId) const {
  QList<ReportErrorRow> rows;
  for (const ReportErrorRow& row : errors)
    if (sameId(row.essaySId, essaySId)) rows.append(row);
  return rows;
}

bool EssayReportRows::HasOkRow(const QString& essaySId) const {
  for (const ReportOkRow& row : okBySid)
    if (sameId(row.essaySId, essaySId)) return true;
  return false;
}

EssayReportRows ReadEssayReportRows(const QString& essayId) {
  EssayReportRows rows;
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return rows;
  const QueryResult essay = db->Query(
      "SELECT workId, finalSet, orgEssay, newEssay, quiz FROM essay WHERE essayId = ? "
      "ORDER BY rowid LIMIT 1",
      {essayId});
  if (!essay.empty()) {
    rows.found = true;
    rows.workId = text(essay, 0, "workId");
    rows.finalSet = text(essay, 0, "finalSet");
    // The essay texts keep their line breaks; only blanks at the ends go.
    rows.orgEssay = text(essay, 0, "orgEssay");
    rows.newEssay = text(essay, 0, "newEssay");
    rows.quiz = text(essay, 0, "quiz");
  }
  rows.okByEssaySId = okRows(*db, essayId, "essaySId");
  rows.okBySid = okRows(*db, essayId, "sid");
  const QueryResult errors = db->Query(
      "SELECT essaySId, sentence, errcode FROM errsentence WHERE essayId = ? ORDER BY id, rowid",
      {essayId});
  for (size_t i = 0; i < errors.rows.size(); ++i) {
    rows.errors.append(
        {text(errors, i, "essaySId"), text(errors, i, "sentence"), text(errors, i, "errcode")});
  }
  rows.outlines = outlinesOf(rows.errors);
  return rows;
}

}  // namespace vm
