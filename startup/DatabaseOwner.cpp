#include "startup/DatabaseOwner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/InstallUpkeep.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

const QString kOwnerKey = QStringLiteral("DbOwner");

QString setting(const QString& key) {
  return ReadWriteSetFile(App().env.SetupFilePath, "R", key).trimmed();
}

void recordOwner(const QString& account) {
  if (setting(kOwnerKey) != account)
    ReadWriteSetFile(App().env.SetupFilePath, "W", kOwnerKey, account);
}

// Moves a database together with the files SQLite may keep beside it; false,
// with nothing moved, when the database itself cannot be moved.
bool moveDatabase(const QString& from, const QString& to) {
  if (!QFile::rename(from, to)) return false;
  for (const char* companion : {"-journal", "-wal", "-shm"})
    if (QFileInfo::exists(from + companion)) QFile::rename(from + companion, to + companion);
  return true;
}

// An earlier copy under the owner's name is never overwritten: it keeps a
// dated name.
void keepEarlierCopy(const QString& copy) {
  if (!QFileInfo::exists(copy)) return;
  moveDatabase(copy, copy + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

}  // namespace

QString DatabaseOwner() {
  const QString owner = setting(kOwnerKey);
  return owner.isEmpty() ? setting(QStringLiteral("Pno")) : owner;
}

QString SetAsideDatabaseName(const QString& account) {
  return QStringLiteral("Velmora.") + QString::fromLatin1(QUrl::toPercentEncoding(account)) +
         QStringLiteral(".mdb");
}

bool ClaimDatabaseFor(const QString& account) {
  if (account.isEmpty()) return false;
  const QString owner = DatabaseOwner();
  if (owner.isEmpty() || owner == account) {
    recordOwner(account);
    return true;
  }

  const QString database = App().env.UserDbConnectString;
  const QString folder = QFileInfo(database).absolutePath();
  const QString ownerCopy = JoinPath(folder, SetAsideDatabaseName(owner));
  const QString accountCopy = JoinPath(folder, SetAsideDatabaseName(account));
  const bool setAside = FileExists(database);
  if (setAside) {
    keepEarlierCopy(ownerCopy);
    if (!moveDatabase(database, ownerCopy)) return false;
  }
  const bool inPlace = FileExists(accountCopy) ? moveDatabase(accountCopy, database)
                                               : UnpackDataArchive() && FileExists(database);
  if (!inPlace) {
    // The owner's database goes back: nothing has changed.
    if (setAside) moveDatabase(ownerCopy, database);
    return false;
  }
  recordOwner(account);
  return true;
}

}  // namespace vm
