#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace vm {
class Database;
}

namespace vm::standin {

// The outcome of a password check.
// Busy: the check found no turn in time (see AccountPasswords.h).
enum class PasswordCheck { Ok, NotFound, WrongPassword, NotSet, Busy };

// The accounts of the server: desktop accounts (account number and password)
// and campus logins (a login whose password is set at its first login). Each
// account keeps its copy of the learner's settings and its usage log.
class AccountStore {
 public:
  explicit AccountStore(Database& db);

  bool EnsureSchema();

  // Adds an account with that password, or gives an existing one the password.
  bool AddAccount(const QString& pno, const QString& password);
  // Adds a campus login without a password. `host` names the campus server
  // that holds it; empty means this server. An existing login is kept as it is.
  bool AddCampusLogin(const QString& login, const QString& host);

  bool Exists(const QString& pno);
  // The host stored for a campus login (empty: this server); none when the
  // login is not a campus login.
  std::optional<QString> CampusHost(const QString& login);

  // The stored password hash: none when the account does not exist, empty
  // while no password is set. Hashing and checking are left to the caller, so
  // that the slow hash runs outside the server's lock.
  std::optional<QString> PasswordHashOf(const QString& pno);
  bool StorePasswordHash(const QString& pno, const QString& hash);

  // The stored settings copy; empty when none was stored.
  QString Settings(const QString& pno);
  bool StoreSettings(const QString& pno, const QString& settings);

  bool LogAct(const QString& pno, const QString& act, const QDateTime& when);

 private:
  Database& db_;
};

}  // namespace vm::standin
