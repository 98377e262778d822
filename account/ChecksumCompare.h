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

// What the server said of the two checksums.
enum class ChecksumAnswer {
  Same,       // the reply begins "OK": the server's checksum for the account is the same
  Different,  // any other reply, and a local database that cannot be read
  NoAnswer,   // the request failed or ran out of time
};

// CompareSyncChecksum: posts `regid` (UserPno) and `checksum` (the local
// checksum) to ServerUrlRoot + "p_sync_checksum.asp".
ChecksumAnswer CompareSyncChecksum(Database& db);

}  // namespace vm
