#include "account/RecordUpload.h"

#include "account/SyncProgressBox.h"
#include "account/SyncTables.h"
#include "account/UploadForm.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

// Rows marked by one statement at the most: a post of a thousand rows is
// marked in a few statements rather than a thousand.
constexpr qsizetype kRowsPerMark = 250;

// Runs `sqlTemplate` ("%1" the placeholders) over `rowIds`, a chunk at a time.
bool runOverRows(Database& db, const QString& sqlTemplate, const QVariantList& rowIds) {
  for (qsizetype first = 0; first < rowIds.size(); first += kRowsPerMark) {
    const QVariantList chunk = rowIds.mid(first, kRowsPerMark);
    QString placeholders = QStringLiteral("?");
    placeholders += QStringLiteral(", ?").repeated(chunk.size() - 1);
    if (!db.Exec(sqlTemplate.arg(placeholders), chunk)) return false;
  }
  return true;
}

bool markPostedRows(Database& db, const SyncTable& table, std::span<const PendingRow> rows) {
  QVariantList posted, deleted;
  for (const PendingRow& row : rows) {
    if (row.flag == QLatin1String("N")) posted << row.rowId;
    if (row.flag == QLatin1String("D")) deleted << row.rowId;
  }
  // A row the learner deleted meanwhile stays as the deletion left it
  // (removed, or marked for the next run): the statements name the flag the
  // row was posted with.
  return db.Transaction([&] {
    return runOverRows(db, table.markUploadedSql, posted) &&
           runOverRows(db, table.deletePostedSql, deleted);
  });
}

}  // namespace

TableUploadResult UploadTable(Database& db, const SyncTable& table) {
  const std::optional<std::vector<PendingRow>> rows = ReadPendingRows(db, table);
  if (!rows) return {TableUpload::Unreadable};
  if (rows->empty()) return {TableUpload::NothingPending};
  const QString url = App().env.ServerUrlRoot + "p_update_err_rec.asp";
  const std::vector<std::span<const PendingRow>> batches = SplitUploadBatches(*rows);
  const QString total = QString::number(rows->size());
  TableUploadResult result{TableUpload::Confirmed};
  for (const std::span<const PendingRow> batch : batches) {
    if (batches.size() > 1) {
      ShowSyncDetail(table.uploadProgressDetail.arg(result.confirmedRows).arg(total), true);
      LetEventsRun();  // the box shows the count before the post waits
    }
    const std::optional<QString> reply =
        SendServerRequest(url, BuildUploadFields(batch), FormEncoding::Utf8);
    if (!reply || !reply->startsWith(QLatin1String("OK")))
      return {TableUpload::NotConfirmed, result.confirmedRows};
    if (!markPostedRows(db, table, batch)) return {TableUpload::Unreadable, result.confirmedRows};
    result.confirmedRows += static_cast<int>(batch.size());
  }
  return result;
}

UploadPhaseResult UploadPendingRows(Database& db) {
  UploadPhaseResult phase;
  for (const SyncTable* table : UploadOrder()) {
    ShowSyncDetail(table->uploadDetail, false);
    const TableUploadResult upload = UploadTable(db, *table);
    phase.confirmedRows += upload.confirmedRows;
    if (upload.outcome == TableUpload::NotConfirmed || upload.outcome == TableUpload::Unreadable) {
      phase.complete = false;
      return phase;
    }
  }
  return phase;
}

}  // namespace vm
