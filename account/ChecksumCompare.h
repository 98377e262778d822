#pragma once
#include <QString>
#include <optional>

namespace vm {

class Database;

// The checksum of the local records (SyncChecksum): the greatest essayId,
// the sentence of the oksentence row with the greatest sid and that of the
// errsentence row with the greatest id, whatever their upload flag. No value
// when the database cannot be read.
std::optional<QString> LocalSyncChecksum(Database& db);

// CompareSyncChecksum: posts `regid` (UserPno) and `checksum` (the local
// checksum) to ServerUrlRoot + "p_sync_checksum.asp". True only when the
// reply begins "OK" (the server's checksum for the account is the same);
// a refusal, a failed request and an unreadable database count as a
// difference.
bool CompareSyncChecksum(Database& db);

}  // namespace vm
