#include "account/RecordDownload.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>

#include "account/DownloadBackup.h"
#include "account/DownloadLog.h"
#include "account/DownloadPage.h"
#include "account/KeptTexts.h"
#include "account/SyncProgressBox.h"
#include "account/SyncTables.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/DataFolderReset.h"
#include "startup/RecordIds.h"
#include "startup/RequestBudget.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

// Pages in a row that end without "LASTID:" or "FINISH" before the download
// gives up.
constexpr int kPageTries = 3;

// A sentence keeps the id the server holds it under (`rowId`), so that
// deleting it deletes that copy on the server; a fresh id when the server
// named none. `now` is the record clock read once for the page the row came
// in.
bool insertRecord(Database& db, const SyncTable& table, const QStringList& fields,
                  const QString& rowId, KeptTexts& kept, const QDateTime& now) {
  const QString day = ToStoredDate(*ParseServerDate(fields[table.layout.dateField]));
  const QString code = table.codeField < 0 ? QString() : ToStoredText(fields[table.codeField]);
  QVariantList values;
  for (int field : table.insertFields) {
    if (field == kNewRecordId)
      values << (rowId.isEmpty() ? NewRecordIdAt(now) : rowId);
    else if (field == table.layout.dateField)
      values << day;
    else if (std::find(table.textFields.begin(), table.textFields.end(), field) !=
             table.textFields.end())
      values << kept.Restore(table, day, code, ToStoredText(fields[field]));
    else
      values << ToStoredText(fields[field]);
  }
  return db.Exec(table.insertSql, values);
}

// Page ids grow: by number when both are numbers, else as text.
bool idGrows(const QString& last, const QString& next) {
  if (next.isEmpty()) return false;
  if (last.isEmpty()) return true;
  bool lastIsNumber = false, nextIsNumber = false;
  const qlonglong lastNumber = last.toLongLong(&lastIsNumber);
  const qlonglong nextNumber = next.toLongLong(&nextIsNumber);
  if (lastIsNumber && nextIsNumber) return nextNumber > lastNumber;
  return next > last;
}

// One download: the pages asked for so far and the time it has taken.
class DownloadRun {
 public:
  DownloadRun(Database& db, const DownloadLimits& limits, KeptTexts kept)
      : db_(db), limits_(limits), kept_(std::move(kept)) {
    clock_.start();
  }

  bool FetchTable(const SyncTable& table);
  int Rows() const { return rows_; }

 private:
  // Gives up with a line in debug.log after the reply it was written with.
  bool giveUp(const QString& why) {
    AppendDownloadLogLine(why);
    return false;
  }

  Database& db_;
  const DownloadLimits limits_;
  KeptTexts kept_;
  QElapsedTimer clock_;
  int pages_ = 0;
  int rows_ = 0;
};

bool DownloadRun::FetchTable(const SyncTable& table) {
  const QString url = App().env.ServerUrlRoot + "p_sync_client_new.asp";
  QString lastId;
  int pagesWithoutEnd = 0;
  while (true) {
    if (++pages_ > limits_.pages)
      return giveUp(QStringLiteral("下載頁數超過 %1 頁，下載中止").arg(limits_.pages));
    if (clock_.elapsed() > limits_.milliseconds)
      return giveUp(QStringLiteral("下載時間超過 %1 秒，下載中止").arg(limits_.milliseconds / 1000));
    // A quiet run (the start-up's) holds the learner no longer than its
    // budget, storing included; the next run downloads again.
    if (const std::optional<qint64> left = RequestBudget::Left(); left && *left <= 0)
      return giveUp(QStringLiteral("同步的時限已到，下載中止"));
    const std::optional<QString> reply =
        PostServerRequest(url,
                          {{"tp", table.word},
                           {"pno", App().account.UserPno},
                           {"frompno", App().account.SyncPno},
                           {"lastid", lastId}},
                          FormEncoding::Cp950, kMostDownloadPageBytes)
            .text;
    if (!reply) return giveUp(QStringLiteral("下載要求失敗，下載中止"));
    const ChargedWork storing;
    WriteDownloadLog(table.name, *reply);
    LetEventsRun();
    const DownloadPage page = ReadDownloadPage(*reply, table.layout);
    if (page.end == DownloadPage::End::Unreadable) {
      // The reply above holds it whole; the line names its beginning.
      return giveUp(QStringLiteral("無法讀取的記錄，下載中止：") + page.unreadable.left(200));
    }
    if (page.end == DownloadPage::End::Incomplete) {
      if (++pagesWithoutEnd >= kPageTries)
        return giveUp(QStringLiteral("連續 %1 頁沒有 LASTID 或 FINISH，下載中止").arg(kPageTries));
      continue;
    }
    if (page.end == DownloadPage::End::NextPage && !idGrows(lastId, page.lastId))
      return giveUp(QStringLiteral("LASTID 沒有增加 (%1 之後 %2)，下載中止").arg(lastId, page.lastId));
    pagesWithoutEnd = 0;
    const QDateTime now = RecordClockNow();
    for (qsizetype i = 0; i < page.records.size(); ++i)
      if (!insertRecord(db_, table, page.records[i], page.rowIds.value(i), kept_, now))
        return giveUp(QStringLiteral("記錄無法寫入，下載中止"));
    rows_ += static_cast<int>(page.records.size());
    if (page.end == DownloadPage::End::Finished) return true;
    lastId = page.lastId;
  }
}

// The texts a download cannot bring back whole, as this database and, after
// an update that brought a fresh one, the learner's database before it hold
// them.
KeptTexts keptTexts(Database& db) {
  KeptTexts kept = KeptTexts::Read(db);
  const QString before = DatabaseBeforeUpdate();
  if (before.isEmpty()) return kept;
  if (std::unique_ptr<Database> old = Database::Open(before)) kept.Add(KeptTexts::Read(*old));
  return kept;
}

}  // namespace

std::optional<int> DownloadAllRecords(Database& db, const DownloadLimits& limits) {
  // Whatever the server brings, the learner's history as it was stays beside.
  const std::optional<QString> backup = KeepDatabaseBeforeDownload(db);
  if (!backup) {
    AppendDownloadLogLine(QStringLiteral("下載前無法保留資料庫的複本，下載中止"));
    return std::nullopt;
  }
  // Read before the wipe: the local texts a Big5 reply cannot bring back.
  DownloadRun download(db, limits, keptTexts(db));
  // The emptied tables are filled without their indexes, which are made
  // again whole at the end: building an index once is much cheaper than
  // growing it row by row. All of it is one transaction, so a download that
  // fails leaves the tables and their indexes as they were.
  QStringList indexes;
  const bool stored = db.Transaction([&] {
    for (const SyncTable* table : UploadOrder()) {
      ShowSyncDetail(table->deleteDetail, false);
      if (!db.Exec(table->wipeSql)) return false;
      const QueryResult made = db.Query(
          "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
          "AND sql IS NOT NULL",
          {table->name});
      if (!made.ok) return false;
      for (const QVariantList& index : made.rows) {
        if (!db.Exec("DROP INDEX \"" + index.value(0).toString() + "\"")) return false;
        indexes << index.value(1).toString();
      }
    }
    for (const SyncTable* table : DownloadOrder()) {
      ShowSyncDetail(table->downloadDetail, true);
      if (!download.FetchTable(*table)) return false;
    }
    for (const QString& index : indexes)
      if (!db.Exec(index)) return false;
    return true;
  });
  if (!stored) {
    // Nothing was replaced: the database is still what the copy holds.
    if (!backup->isEmpty()) QFile::remove(*backup);
    return std::nullopt;
  }
  // After the pages, which debug.log holds one at a time.
  if (!backup->isEmpty())
    AppendDownloadLogLine(QStringLiteral("下載前的資料庫已保留為 ") + RealPathOfHeld(*backup));
  ForgetDatabaseBeforeUpdate();
  return download.Rows();
}

}  // namespace vm
