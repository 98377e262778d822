#include "startup/DataFolderReset.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/DatabaseOwner.h"
#include "startup/Environment.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

// setup.set of the new data folder names the database in use before a
// new-database update, under a key of the learner it belonged to: another
// learner's download neither uses nor forgets it. An earlier program wrote
// the one key without a learner.
const QString kBeforeUpdateKey = QStringLiteral("DbBeforeUpdate");

QString beforeUpdateKey(const QString& account) {
  return kBeforeUpdateKey + QLatin1Char('.') +
         QString::fromLatin1(QUrl::toPercentEncoding(account));
}

// The database an earlier program named under its key of no learner, by the
// descriptor its base folder was held by then.
QString earlierProgramsBeforeUpdate() {
  return UnderHeldFolder(ReadWriteSetFile(App().env.SetupFilePath, "R", kBeforeUpdateKey).trimmed(),
                         App().env.BaseFolder);
}

// The owner that the setup.set beside a database names.
QString ownerOfFolderOf(const QString& database) {
  return DatabaseOwnerIn(JoinPath(QFileInfo(database).absolutePath(), QStringLiteral("setup.set")));
}

// The databases set aside for other learners in `folder`, by file name.
QStringList setAsideDatabases(const QString& folder) {
  QStringList names = QDir(folder).entryList({QStringLiteral("Velmora.*.mdb")}, QDir::Files);
  names.removeAll(QStringLiteral("Velmora.mdb"));
  return names;
}

// The learner a set-aside database belongs to, from its name.
QString learnerOf(const QString& setAsideName) {
  if (setAsideName == SetAsideDatabaseName(QString())) return QString();
  const QString encoded = setAsideName.mid(8, setAsideName.size() - 8 - 4);
  return QUrl::fromPercentEncoding(encoded.toLatin1());
}

bool holdsUnsentRows(const QString& database) {
  return FileExists(database) && CountPendingRecords(database).value_or(1) > 0;
}

}  // namespace

std::optional<qint64> CountPendingRecords(const QString& databasePath) {
  auto db = Database::Open(databasePath);
  if (!db) return std::nullopt;
  // A row not marked 'Y' has not been confirmed: the next upload sends an
  // odd flag ("x", none) as new, and reads " y" as the 'Y' it is.
  QVariant count = db->FirstField(
      QStringLiteral("SELECT (SELECT count(*) FROM oksentence WHERE upload IS NOT 'Y')"
                     " + (SELECT count(*) FROM errsentence WHERE upload IS NOT 'Y')"
                     " + (SELECT count(*) FROM essay WHERE upload IS NOT 'Y')"));
  if (!count.isValid()) return std::nullopt;
  return count.toLongLong();
}

void UploadPendingBeforeUpdate(const std::function<void()>& uploadPending) {
  const QString database = App().env.UserDbConnectString;
  if (App().account.UserPno.isEmpty() || !uploadPending || !FileExists(database)) return;
  if (CountPendingRecords(database).value_or(1) > 0) uploadPending();
}

QStringList LearnersWithUnsentRecords() {
  const QString database = App().env.UserDbConnectString;
  QStringList learners;
  if (holdsUnsentRows(database)) learners << DatabaseOwner();
  const QString folder = QFileInfo(database).absolutePath();
  for (const QString& name : setAsideDatabases(folder)) {
    const QString learner = learnerOf(name);
    if (holdsUnsentRows(JoinPath(folder, name)) && !learners.contains(learner)) learners << learner;
  }
  return learners;
}

bool MoveDataFolderAside() {
  const QString folder = QDir::cleanPath(DataFolder());
  if (!FolderExists(folder)) return true;
  // What the new folder keeps, read before the move.
  const QString setupFile = App().env.SetupFilePath;
  const QString pno = ReadWriteSetFile(setupFile, "R", "Pno").trimmed();
  const QString owner = DatabaseOwner();
  const QStringList setAside = setAsideDatabases(folder);
  const QString databaseName = QFileInfo(App().env.UserDbConnectString).fileName();
  // The set-aside learners' own databases before an earlier update stay
  // theirs until they download.
  QList<std::pair<QString, QString>> keptBefore;
  for (const QString& name : setAside) {
    const QString key = beforeUpdateKey(learnerOf(name));
    const QString path = ReadWriteSetFile(setupFile, "R", key).trimmed();
    if (!path.isEmpty()) keptBefore.append({key, path});
  }

  const QString dated =
      folder + QLatin1Char('.') + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QString aside = dated;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
    aside = dated + QLatin1Char('-') + QString::number(n);
  if (!QDir().rename(folder, aside)) return false;
  if ((pno.isEmpty() && owner.isEmpty() && setAside.isEmpty()) || !EnsurePrivateFolder(folder))
    return true;
  if (!pno.isEmpty()) ReadWriteSetFile(setupFile, "W", "Pno", pno);
  if (!owner.isEmpty()) {
    ReadWriteSetFile(setupFile, "W", "DbOwner", owner);
    // Named by its real path: the descriptor the base folder is reached by
    // now numbers differently at another start.
    const QString before = RealPathOfHeld(JoinPath(aside, databaseName));
    if (!before.isEmpty()) ReadWriteSetFile(setupFile, "W", beforeUpdateKey(owner), before);
  }
  for (const auto& [key, path] : keptBefore) ReadWriteSetFile(setupFile, "W", key, path);
  for (const QString& name : setAside) MoveDatabase(JoinPath(aside, name), JoinPath(folder, name));
  return true;
}

QString DatabaseBeforeUpdate() {
  const QString account = App().account.UserPno;
  if (account.isEmpty()) return QString();
  QString path = ReadWriteSetFile(App().env.SetupFilePath, "R", beforeUpdateKey(account)).trimmed();
  if (path.isEmpty()) path = earlierProgramsBeforeUpdate();
  if (path.isEmpty() || !FileExists(path) || ownerOfFolderOf(path) != account) return QString();
  return path;
}

void ForgetDatabaseBeforeUpdate() {
  const QString setupFile = App().env.SetupFilePath;
  const QString account = App().account.UserPno;
  if (account.isEmpty()) return;
  const QString key = beforeUpdateKey(account);
  if (!ReadWriteSetFile(setupFile, "R", key).isEmpty())
    ReadWriteSetFile(setupFile, "W", key, QString());
  // An earlier program's key goes once its own learner has downloaded.
  const QString earlier = earlierProgramsBeforeUpdate();
  if (!earlier.isEmpty() && ownerOfFolderOf(earlier) == account)
    ReadWriteSetFile(setupFile, "W", kBeforeUpdateKey, QString());
}

}  // namespace vm
