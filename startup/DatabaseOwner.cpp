#include "startup/DatabaseOwner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/InstallUpkeep.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

const QString kOwnerKey = QStringLiteral("DbOwner");

QString setting(const QString& key, const QString& setupFile = App().env.SetupFilePath) {
  return ReadWriteSetFile(setupFile, "R", key).trimmed();
}

void recordOwner(const QString& account) {
  if (setting(kOwnerKey) != account)
    ReadWriteSetFile(App().env.SetupFilePath, "W", kOwnerKey, account);
}

const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

void removeDatabase(const QString& path) {
  QFile::remove(path);
  for (const char* companion : kCompanions) QFile::remove(path + companion);
}

// An earlier copy under the owner's name is never overwritten: it keeps a
// dated name.
void keepEarlierCopy(const QString& copy) {
  if (!QFileInfo::exists(copy)) return;
  MoveDatabase(copy, copy + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

// True when the database holds no record at all, as a fresh one; one that
// cannot be read counts as holding some.
bool holdsNoRecords(const QString& path) {
  auto db = Database::Open(path);
  if (!db) return false;
  const QVariant count = db->FirstField(
      QStringLiteral("SELECT (SELECT count(*) FROM oksentence) + (SELECT count(*) FROM "
                     "errsentence) + (SELECT count(*) FROM essay)"));
  return count.isValid() && count.toLongLong() == 0;
}

}  // namespace

bool MoveDatabase(const QString& from, const QString& to) {
  if (!QFile::rename(from, to)) return false;
  for (const char* companion : kCompanions)
    if (QFileInfo::exists(from + companion)) QFile::rename(from + companion, to + companion);
  return true;
}

QString DatabaseOwnerIn(const QString& setupFile) {
  const QString owner = setting(kOwnerKey, setupFile);
  return owner.isEmpty() ? setting(QStringLiteral("Pno"), setupFile) : owner;
}

QString DatabaseOwner() { return DatabaseOwnerIn(App().env.SetupFilePath); }

QString SetAsideDatabaseName(const QString& account) {
  // Percent-encoding never writes a bracket: no account takes this name.
  if (account.isEmpty()) return QStringLiteral("Velmora.(desktop).mdb");
  return QStringLiteral("Velmora.") + QString::fromLatin1(QUrl::toPercentEncoding(account)) +
         QStringLiteral(".mdb");
}

// A swap is two renames with the owner recorded between them. When the
// program stops midway, a later start finds the set-aside database beside an
// empty one (unpacked by that start): the empty one gives way to it.
bool ClaimDatabaseFor(const QString& account) {
  const bool campus = App().env.EditionCode == QLatin1String("VLQ");
  if (account.isEmpty() && campus) return false;
  const QString owner = DatabaseOwner();
  const QString database = App().env.UserDbConnectString;
  const QString folder = QFileInfo(database).absolutePath();
  // Asked only when a set-aside copy could stand for it.
  const auto emptyOrMissing = [&] { return !FileExists(database) || holdsNoRecords(database); };
  // The claimant's own set-aside database: its account's; in the desktop
  // edition else the one of rows made before any account, which its first
  // account takes over.
  QString ownCopy;
  QStringList candidates;
  if (!account.isEmpty()) candidates << SetAsideDatabaseName(account);
  if (!campus) candidates << SetAsideDatabaseName(QString());
  for (const QString& name : candidates) {
    if (FileExists(JoinPath(folder, name))) {
      ownCopy = JoinPath(folder, name);
      break;
    }
  }
  // A database without an owner holds the desktop edition's rows: its own,
  // and its first account's. A campus login sets it aside unless it is
  // empty.
  const bool own =
      owner == account ||
      (owner.isEmpty() && (!campus || !FileExists(database) || holdsNoRecords(database)));
  if (own) {
    if (!ownCopy.isEmpty() && emptyOrMissing()) {
      removeDatabase(database);
      MoveDatabase(ownCopy, database);
    }
    if (!account.isEmpty()) recordOwner(account);
    return !account.isEmpty();
  }

  const QString ownerCopy = JoinPath(folder, SetAsideDatabaseName(owner));
  const bool setAside = FileExists(database) && !(FileExists(ownerCopy) && emptyOrMissing());
  if (setAside) {
    keepEarlierCopy(ownerCopy);
    if (!MoveDatabase(database, ownerCopy)) return false;
  } else {
    removeDatabase(database);
  }
  recordOwner(account);
  const bool inPlace = !ownCopy.isEmpty() ? MoveDatabase(ownCopy, database)
                                          : UnpackDataArchive() && FileExists(database);
  if (!inPlace) {
    // The owner's database goes back: nothing has changed.
    recordOwner(owner);
    if (FileExists(ownerCopy)) MoveDatabase(ownerCopy, database);
    return false;
  }
  return !account.isEmpty();
}

}  // namespace vm
