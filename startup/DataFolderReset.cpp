#include "startup/DataFolderReset.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/SettingsFile.h"

namespace vm {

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

void UploadPendingBeforeUpdate(const std::function<void()>& uploadPending) {
  const QString database = App().env.UserDbConnectString;
  if (App().account.UserPno.isEmpty() || !uploadPending || !FileExists(database)) return;
  if (CountPendingRecords(database).value_or(1) > 0) uploadPending();
}

bool EveryRecordOnTheServer() {
  const QString database = App().env.UserDbConnectString;
  return !FileExists(database) || CountPendingRecords(database).value_or(1) == 0;
}

bool MoveDataFolderAside() {
  const QString folder = QDir::cleanPath(DataFolder());
  if (!FolderExists(folder)) return true;
  const QString dated =
      folder + QLatin1Char('.') + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QString aside = dated;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = dated + QLatin1Char('-') + QString::number(n);
  if (!QDir().rename(folder, aside)) return false;
  const QString account = App().account.UserPno;
  if (account.isEmpty() || !EnsurePrivateFolder(folder)) return true;
  ReadWriteSetFile(App().env.SetupFilePath, "W", "Pno", account);
  ReadWriteSetFile(App().env.SetupFilePath, "W", "DbOwner", account);
  return true;
}

}  // namespace vm
