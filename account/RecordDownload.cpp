#include "account/RecordDownload.h"

#include <QSet>
#include <algorithm>

#include "account/DownloadLog.h"
#include "account/DownloadPage.h"
#include "account/SyncProgressBox.h"
#include "account/SyncTables.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

// Pages in a row that end without "LASTID:" or "FINISH" before the download
// gives up.
constexpr int kPageTries = 3;

// False only when the row could not be written; a record that cannot be
// read is left out.
bool insertRecord(Database& db, const SyncTable& table, const QString& record) {
  const QStringList fields = record.split(table.fieldSeparator);
  const int needed = *std::max_element(table.insertFields.begin(), table.insertFields.end()) + 1;
  if (fields.size() < needed) return true;
  const std::optional<QDateTime> date = ParseServerDateTime(fields[table.dateField]);
  if (!date) return true;
  QVariantList values;
  for (int field : table.insertFields) {
    if (field == kNewRecordId)
      values << NewRecordId();
    else if (field == table.dateField)
      values << ToStoredDate(date->date());
    else
      values << ToStoredText(fields[field]);
  }
  return db.Exec(table.insertSql, values);
}

bool fetchTable(Database& db, const SyncTable& table) {
  const QString url = App().env.ServerUrlRoot + "p_sync_client_new.asp";
  QString lastId;
  QSet<QString> askedIds{lastId};
  int failedPages = 0;
  while (true) {
    const std::optional<QString> reply = SendServerRequest(url, {{"tp", table.word},
                                                                 {"pno", App().account.UserPno},
                                                                 {"frompno", App().account.SyncPno},
                                                                 {"lastid", lastId}});
    if (!reply) return false;
    WriteDownloadLog(table.name, *reply);
    LetEventsRun();
    const DownloadPage page = ReadDownloadPage(*reply);
    const bool complete =
        page.end == DownloadPage::End::Finished ||
        (page.end == DownloadPage::End::NextPage && !askedIds.contains(page.lastId));
    if (!complete) {
      if (++failedPages >= kPageTries) return false;
      continue;
    }
    failedPages = 0;
    for (const QString& record : page.records)
      if (!insertRecord(db, table, record)) return false;
    if (page.end == DownloadPage::End::Finished) return true;
    lastId = page.lastId;
    askedIds.insert(lastId);
  }
}

}  // namespace

bool DownloadAllRecords(Database& db) {
  return db.Transaction([&] {
    for (const SyncTable* table : UploadOrder()) {
      ShowSyncDetail(table->deleteDetail, false);
      if (!db.Exec(table->wipeSql)) return false;
    }
    for (const SyncTable* table : DownloadOrder()) {
      ShowSyncDetail(table->downloadDetail, true);
      if (!fetchTable(db, *table)) return false;
    }
    return true;
  });
}

}  // namespace vm
