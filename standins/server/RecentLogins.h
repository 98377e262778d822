#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <mutex>

namespace vm::standin {

// When each account last passed a password check, and from which client.
// Copying an account's records into another account needs such a check of
// it shortly before, by the same client: the import follows the old
// account's login, and neither an account number alone nor another client's
// login must be enough to take its records. The first import names the
// account the records go to; the check then holds for that account only.
class RecentLogins {
 public:
  static constexpr qint64 kImportWindowSeconds = 10 * 60;

  void Record(const QString& account, const QString& client, const QDateTime& at) {
    std::lock_guard<std::mutex> guard(lock_);
    logins_.insert(keyOf(account, client), Login{at, {}});
  }

  // True when `client` passed a check of `account` within kImportWindowSeconds
  // before `now` and has imported it into no other account than `into` since.
  bool MayImport(const QString& account, const QString& client, const QString& into,
                 const QDateTime& now) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = logins_.find(keyOf(account, client));
    if (found == logins_.end()) return false;
    const qint64 age = found->at.secsTo(now);
    if (age < 0 || age > kImportWindowSeconds) return false;
    if (found->importedInto.isEmpty()) found->importedInto = into;
    return found->importedInto == into;
  }

 private:
  struct Login {
    QDateTime at;
    QString importedInto;
  };

  static QString keyOf(const QString& account, const QString& client) {
    return account + QLatin1Char('@') + client;
  }

  std::mutex lock_;
  QHash<QString, Login> logins_;
};

}  // namespace vm::standin
