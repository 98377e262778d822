#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "startup/ServerRequest.h"

namespace vm {

class Database;
struct SyncTable;

// A row waiting for the server, as the upload sends it: the row's rowid (to
// mark exactly this row afterwards), its flag and the eight form values in
// the order k, err, s, d, es, ess, ht, rid. Every value is trimmed of blanks,
// the date is in the record-date form (2014/3/2), an essay's ht holds quiz,
// first text and corrected text, each without "<@>", joined by "<@>", and rid
// is the row's own id (sid, id, essayId), by which the server tells the same
// row sent again from another row with the same text. Texts are sent as
// stored.
struct PendingRow {
  qint64 rowId = 0;
  QString flag;
  QStringList values;
};

// The table's 'N' and 'D' rows in the order they were stored; no value when
// the table cannot be read. A flag written another way ("n", " D") is set
// to the flag it plainly is first, and any other flag (none, "x", "1") to
// 'N'. A row whose date names no day goes with the day its own id was made;
// a row with neither is moved whole into SetApartTableOf(table) and named in
// debug.log.
std::optional<std::vector<PendingRow>> ReadPendingRows(Database& db, const SyncTable& table);

// The table beside `table` that keeps the rows no upload can send: no
// download wipes it and no count of unsent rows reads it.
QString SetApartTableOf(const SyncTable& table);

// The fields of one upload post after `key`: `pno` (UserPno), `frompno`
// (SyncPno) and `grade` (eduBackground), then for row n (from 1) the fields
// k<n>, err<n>, s<n>, d<n>, es<n>, ess<n>, ht<n>, rid<n>.
FormFields BuildUploadFields(std::span<const PendingRow> rows);

// A table's pending rows go in bounded posts, so that no post is too large
// for a server to take or too slow to be answered in time.
inline constexpr int kUploadBatchRows = 1000;
inline constexpr qsizetype kUploadBatchBytes = 1024 * 1024;

// The rows in posts of at most kUploadBatchRows rows and kUploadBatchBytes
// of form body (as BuildRequestBody writes it), in their order, each post's
// rows numbered from 1. A row larger than that on its own (a very long
// essay) goes in a post of its own.
std::vector<std::span<const PendingRow>> SplitUploadBatches(const std::vector<PendingRow>& rows);

}  // namespace vm
