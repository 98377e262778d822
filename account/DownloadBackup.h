#pragma once
#include <QString>
#include <optional>

namespace vm {

class Database;

// How many copies of the learner's database a full download keeps beside it.
inline constexpr int kKeptDownloadBackups = 3;

// Before a full download replaces the tables: the database as it is now is
// copied beside itself as <database>.<yyyyMMdd-HHmmss> (a "-N" added when
// that name is taken), mode 0600, so that a download that brings less than
// the learner had (a wrong or hostile server, an emptied account) never
// loses their history; the oldest copies beyond kKeptDownloadBackups are
// removed. A database without rows in the three tables is not copied (an
// empty string comes back). No value when the copy could not be made.
std::optional<QString> KeepDatabaseBeforeDownload(Database& db);

}  // namespace vm
