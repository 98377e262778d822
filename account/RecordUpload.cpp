#include "account/RecordUpload.h"

#include "account/SyncTables.h"
#include "account/UploadForm.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

bool markPostedRows(Database& db, const SyncTable& table, const std::vector<PendingRow>& rows) {
  return db.Transaction([&] {
    for (const PendingRow& row : rows) {
      // A row whose flag changed meanwhile (a new row deleted by the
      // learner) keeps its new flag for the next run.
      if (row.flag == QLatin1String("N") && !db.Exec(table.markUploadedSql, {row.rowId}))
        return false;
      if (row.flag == QLatin1String("D") && !db.Exec(table.deletePostedSql, {row.rowId}))
        return false;
    }
    return true;
  });
}

}  // namespace

TableUpload UploadTable(Database& db, const SyncTable& table) {
  const std::optional<std::vector<PendingRow>> rows = ReadPendingRows(db, table);
  if (!rows) return TableUpload::Unreadable;
  if (rows->empty()) return TableUpload::NothingPending;
  const std::optional<QString> reply =
      SendServerRequest(App().env.ServerUrlRoot + "p_update_err_rec.asp", BuildUploadFields(*rows),
                        FormEncoding::Utf8);
  if (!reply || !reply->startsWith(QLatin1String("OK"))) return TableUpload::NotConfirmed;
  return markPostedRows(db, table, *rows) ? TableUpload::Confirmed : TableUpload::Unreadable;
}

}  // namespace vm
