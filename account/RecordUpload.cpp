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

bool markPostedRows(Database& db, const SyncTable& table, std::span<const PendingRow> rows) {
  return db.Transaction([&] {
    for (const PendingRow& row : rows) {
      // A row the learner deleted meanwhile stays as the deletion left it
      // (removed, or marked for the next run).
      if (row.flag == QLatin1String("N") && !db.Exec(table.markUploadedSql, {row.rowId}))
        return false;
      if (row.flag == QLatin1String("D") && !db.Exec(table.deletePostedSql, {row.rowId}))
        return false;
    }
    return true;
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
