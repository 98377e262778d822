#include "account/ChecksumCompare.h"

#include "account/SyncChecksum.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

// The first value of the query, or an empty text for an empty table; no
// value when the query fails. Rows of equal keys are taken in the order
// they were stored.
std::optional<QString> newestValue(Database& db, const QString& sql) {
  const QueryResult result = db.Query(sql);
  if (!result.ok) return std::nullopt;
  return result.empty() ? QString() : result.rows.front().value(0).toString();
}

}  // namespace

std::optional<QString> LocalSyncChecksum(Database& db) {
  const auto essayId =
      newestValue(db, "SELECT essayId FROM essay ORDER BY essayId DESC, rowid LIMIT 1");
  const auto correct =
      newestValue(db, "SELECT sentence FROM oksentence ORDER BY sid DESC, rowid LIMIT 1");
  const auto wrong =
      newestValue(db, "SELECT sentence FROM errsentence ORDER BY id DESC, rowid LIMIT 1");
  if (!essayId || !correct || !wrong) return std::nullopt;
  return SyncChecksum(*essayId, *correct, *wrong);
}

ChecksumAnswer CompareSyncChecksum(Database& db) {
  const std::optional<QString> checksum = LocalSyncChecksum(db);
  if (!checksum) return ChecksumAnswer::Different;
  const std::optional<QString> reply =
      SendServerRequest(App().env.ServerUrlRoot + "p_sync_checksum.asp",
                        {{"regid", App().account.UserPno}, {"checksum", *checksum}});
  if (!reply) return ChecksumAnswer::NoAnswer;
  return reply->startsWith(QLatin1String("OK")) ? ChecksumAnswer::Same : ChecksumAnswer::Different;
}

}  // namespace vm
