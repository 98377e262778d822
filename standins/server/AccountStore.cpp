/*
 * Keeps accounts and their usage log in two database tables, with desktop accounts and campus
 * logins sharing the table `account` and told apart by its `campus` column. EnsureSchema has to
 * run on a new database before the other methods can work. The store holds only a reference, so
 * the Database must outlive it.
 */
#include "standins/server/AccountStore.h"

#include "platform/Database.h"
#include "standins/server/PasswordHash.h"

namespace vm::standin {

AccountStore::AccountStore(Database& db) : db_(db) {}

bool AccountStore::EnsureSchema() {
  // IF NOT EXISTS leaves an existing table as it is, so a column added to this text does not reach
  // a database created earlier.
  return db_.ExecScript(
      "CREATE TABLE IF NOT EXISTS account ("
      "  pno TEXT PRIMARY KEY,"
      "  pwHash TEXT NOT NULL DEFAULT '',"
      "  campus INTEGER NOT NULL DEFAULT 0,"
      "  campusHost TEXT NOT NULL DEFAULT '',"
      "  settings TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE IF NOT EXISTS useract ("
      "  pno TEXT NOT NULL,"
      "  act TEXT NOT NULL,"
      "  at TEXT NOT NULL);");
}

bool AccountStore::AddAccount(const QString& pno, const QString& password) {
  const QString hash = HashPassword(password);
  // An empty hash is refused because an empty pwHash stands for "no password set".
  if (pno.isEmpty() || hash.isEmpty()) return false;
  // On a known pno only pwHash is overwritten; the settings and campus columns keep their values.
  return db_.Exec(
      "INSERT INTO account (pno, pwHash) VALUES (?, ?) "
      "ON CONFLICT(pno) DO UPDATE SET pwHash = excluded.pwHash",
      {pno, hash});
}

bool AccountStore::AddCampusLogin(const QString& login, const QString& host) {
  if (login.isEmpty()) return false;
  // pwHash is not named, so it takes its default '', the state that PasswordHashOf reports as an
  // empty text.
  return db_.Exec(
      "INSERT INTO account (pno, campus, campusHost) VALUES (?, 1, ?) "
      "ON CONFLICT(pno) DO NOTHING",
      {login, host});
}

bool AccountStore::Exists(const QString& pno) {
  return db_.FirstField("SELECT count(*) FROM account WHERE pno = ?", {pno}).toInt() > 0;
}

std::optional<QString> AccountStore::CampusHost(const QString& login) {
  const QueryResult rows =
      db_.Query("SELECT campusHost FROM account WHERE pno = ? AND campus = 1", {login});
  // No row and an empty host are different answers: the first means no campus login, the second
  // this server.
  if (rows.empty()) return std::nullopt;
  return rows.value(0, "campusHost").toString();
}

std::optional<QString> AccountStore::PasswordHashOf(const QString& pno) {
  const QueryResult rows = db_.Query("SELECT pwHash FROM account WHERE pno = ?", {pno});
  if (rows.empty()) return std::nullopt;
  return rows.value(0, "pwHash").toString();
}

bool AccountStore::StorePasswordHash(const QString& pno, const QString& hash) {
  if (hash.isEmpty()) return false;
  // An unknown pno matches no row and creates no account.
  return db_.Exec("UPDATE account SET pwHash = ? WHERE pno = ?", {hash, pno});
}

QString AccountStore::Settings(const QString& pno) {
  return db_.FirstField("SELECT settings FROM account WHERE pno = ?", {pno}).toString();
}

bool AccountStore::StoreSettings(const QString& pno, const QString& settings) {
  return db_.Exec("UPDATE account SET settings = ? WHERE pno = ?", {settings, pno});
}

bool AccountStore::LogAct(const QString& pno, const QString& act, const QDateTime& when) {
  // Qt::ISODate writes whole seconds, so acts within one second get the same time text.
  return db_.Exec("INSERT INTO useract (pno, act, at) VALUES (?, ?, ?)",
                  {pno, act, when.toString(Qt::ISODate)});
}

}  // namespace vm::standin
