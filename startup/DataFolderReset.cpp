#include "startup/DataFolderReset.h"

#include <QDir>
#include <QFile>

#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/Environment.h"

namespace vm {
namespace {

const QString kDatabaseName = QStringLiteral("Velmora.mdb");
const QString kKeptName = QStringLiteral("Velmora.mdb.old");

bool holdsUnsentRows(const QString& database) {
  if (!FileExists(database)) return false;
  auto pending = CountPendingRecords(database);
  return !pending || *pending > 0;
}

}  // namespace

std::optional<qint64> CountPendingRecords(const QString& databasePath) {
  auto db = Database::Open(databasePath);
  if (!db) return std::nullopt;
  QVariant count = db->FirstField(
      QStringLiteral("SELECT (SELECT count(*) FROM oksentence WHERE upload IN ('N','D'))"
                     " + (SELECT count(*) FROM errsentence WHERE upload IN ('N','D'))"
                     " + (SELECT count(*) FROM essay WHERE upload IN ('N','D'))"));
  if (!count.isValid()) return std::nullopt;
  return count.toLongLong();
}

void EmptyDataFolderForUpdate(const std::function<void()>& uploadPending) {
  const QString folder = DataFolder();
  const QString database = JoinPath(folder, kDatabaseName);
  if (!App().account.UserPno.isEmpty() && holdsUnsentRows(database) && uploadPending)
    uploadPending();
  if (holdsUnsentRows(database)) {
    QFile::remove(JoinPath(folder, kKeptName));
    QFile::rename(database, JoinPath(folder, kKeptName));
  }
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : files)
    if (name != kKeptName) QFile::remove(JoinPath(folder, name));
}

}  // namespace vm
