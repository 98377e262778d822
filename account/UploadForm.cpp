#include "account/UploadForm.h"

#include "account/DownloadLog.h"
#include "account/SyncTables.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// Column positions of SyncTable::pendingRowsSql.
constexpr int kRowIdColumn = 0;
constexpr int kFlagColumn = 1;
constexpr int kRecordIdColumn = 2;
constexpr int kFirstFieldColumn = 3;  // err
constexpr int kDateColumn = 5;
constexpr int kFirstPageColumn = 8;

const QString kTextSeparator = QStringLiteral("<@>");

const QStringList& fieldPrefixes() {
  static const QStringList prefixes{"k", "err", "s", "d", "es", "ess", "ht", "rid"};
  return prefixes;
}

QString trimmed(const QVariant& value) { return TrimBlanks(value.toString()); }

// Dates are stored sortably; the server reads the record-date form and
// refuses a whole post for one date it cannot read. A date stored in another
// year-first form (2014-3-2, 2014/03/02, with a time) is sent in the record
// form; none when the text names no date unambiguously.
std::optional<QString> recordDate(const QVariant& stored) {
  const QString text = trimmed(stored);
  QDate date = FromStoredDate(text);
  if (!date.isValid()) {
    const std::optional<QDate> written = ParseServerDate(text);
    if (!written) return std::nullopt;
    date = *written;
  }
  return FormatDate(date, "/");
}

// The day a row goes with: its own date, or when that names no day, the day
// its own id was made (an id holds it); none when neither does.
std::optional<QString> sendableDate(const QVariantList& columns) {
  if (std::optional<QString> date = recordDate(columns.value(kDateColumn))) return date;
  const std::optional<QDate> made = RecordIdDay(trimmed(columns.value(kRecordIdColumn)));
  if (!made) return std::nullopt;
  return FormatDate(*made, "/");
}

// The row as the upload sends it; none when it names no day to send.
std::optional<PendingRow> pendingRow(const QVariantList& columns) {
  PendingRow row;
  row.rowId = columns.value(kRowIdColumn).toLongLong();
  row.flag = trimmed(columns.value(kFlagColumn));
  row.values << row.flag;
  for (int column = kFirstFieldColumn; column < kFirstPageColumn; ++column) {
    if (column != kDateColumn) {
      row.values << trimmed(columns.value(column));
      continue;
    }
    const std::optional<QString> date = sendableDate(columns);
    if (!date) return std::nullopt;
    row.values << *date;
  }
  // The separator joins the texts, so none of them may hold it (the typing
  // filter's rule, which texts stored before it or downloaded may break).
  QStringList pageParts;
  for (int column = kFirstPageColumn; column < columns.size(); ++column)
    pageParts << trimmed(columns.value(column)).remove(kTextSeparator);
  row.values << pageParts.join(kTextSeparator);
  row.values << trimmed(columns.value(kRecordIdColumn));
  return row;
}

// Moves one row whole into the table's set-apart table (made like the table
// the first time), where neither a download's wipe nor the count of unsent
// rows reaches it.
bool setApart(Database& db, const SyncTable& table, qint64 rowId) {
  const QString apart = SetApartTableOf(table);
  return db.Transaction([&] {
    return db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %2 AS SELECT * FROM %1 WHERE 0")
                       .arg(table.name, apart)) &&
           db.Exec(QStringLiteral("INSERT INTO %2 SELECT * FROM %1 WHERE rowid = ?")
                       .arg(table.name, apart),
                   {rowId}) &&
           db.Exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table.name), {rowId});
  });
}

// The bytes the row adds to a post as its row `number`: "&" name "=" value
// for each field (the names are plain letters and digits).
qsizetype formBytes(const PendingRow& row, size_t number) {
  const qsizetype digits = QString::number(number).size();
  qsizetype bytes = 0;
  for (int f = 0; f < fieldPrefixes().size(); ++f) {
    bytes += 2 + fieldPrefixes()[f].size() + digits + Utf8FormValueSize(row.values.value(f));
  }
  return bytes;
}

}  // namespace

QString SetApartTableOf(const SyncTable& table) { return table.name + QStringLiteral("_setapart"); }

std::optional<std::vector<PendingRow>> ReadPendingRows(Database& db, const SyncTable& table) {
  // A flag written another way ("n", " D") is the flag it plainly is; any
  // other flag (none, "x", "1") marks a row the server has never confirmed,
  // which goes as new: otherwise it would never be sent, and a download
  // would wipe it.
  if (!db.Exec(QStringLiteral("UPDATE %1 SET upload = CASE WHEN upper(trim(upload)) IN "
                              "('N', 'D', 'Y') THEN upper(trim(upload)) ELSE 'N' END "
                              "WHERE upload IS NULL OR upload NOT IN ('N', 'D', 'Y')")
                   .arg(table.name)))
    return std::nullopt;
  const QueryResult result = db.Query(table.pendingRowsSql);
  if (!result.ok) return std::nullopt;
  std::vector<PendingRow> rows;
  rows.reserve(result.rows.size());
  for (const QVariantList& columns : result.rows) {
    std::optional<PendingRow> row = pendingRow(columns);
    if (row) {
      rows.push_back(std::move(*row));
      continue;
    }
    // A row that names no day at all would be refused, and kept here it
    // would hold back every download: it is set apart, and debug.log names
    // it.
    if (!setApart(db, table, columns.value(kRowIdColumn).toLongLong())) return std::nullopt;
    NoteInDownloadLog(QStringLiteral("%1 的記錄 %2 日期「%3」無法辨認，未上傳，已移至 %4 保留")
                          .arg(table.name, trimmed(columns.value(kRecordIdColumn)),
                               trimmed(columns.value(kDateColumn)), SetApartTableOf(table)));
  }
  return rows;
}

FormFields BuildUploadFields(std::span<const PendingRow> rows) {
  const Account& account = App().account;
  FormFields fields{
      {"pno", account.UserPno}, {"frompno", account.SyncPno}, {"grade", account.eduBackground}};
  fields.reserve(3 + static_cast<qsizetype>(rows.size()) * fieldPrefixes().size());
  int number = 0;
  for (const PendingRow& row : rows) {
    const QString n = QString::number(++number);
    for (int i = 0; i < fieldPrefixes().size(); ++i)
      fields.append({fieldPrefixes()[i] + n, row.values.value(i)});
  }
  return fields;
}

std::vector<std::span<const PendingRow>> SplitUploadBatches(const std::vector<PendingRow>& rows) {
  const qsizetype headBytes = BuildRequestBody(BuildUploadFields({}), FormEncoding::Utf8).size();
  std::vector<std::span<const PendingRow>> batches;
  size_t first = 0;
  qsizetype bytes = headBytes;
  for (size_t i = 0; i < rows.size(); ++i) {
    qsizetype rowBytes = formBytes(rows[i], i - first + 1);
    const size_t inBatch = i - first;
    if (inBatch > 0 && (inBatch == static_cast<size_t>(kUploadBatchRows) ||
                        bytes + rowBytes > kUploadBatchBytes)) {
      batches.emplace_back(rows.data() + first, inBatch);
      first = i;
      bytes = headBytes;
      rowBytes = formBytes(rows[i], 1);
    }
    bytes += rowBytes;
  }
  if (first < rows.size()) batches.emplace_back(rows.data() + first, rows.size() - first);
  return batches;
}

}  // namespace vm
