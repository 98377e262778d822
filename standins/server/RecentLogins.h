#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <mutex>

namespace vm::standin {

// When each account last passed a password check. Copying an account's
// records into another account needs such a check of it shortly before: the
// import follows the old account's login, and an account number alone must
// not be enough to take its records.
class RecentLogins {
 public:
  static constexpr qint64 kImportWindowSeconds = 10 * 60;

  void Record(const QString& account, const QDateTime& at) {
    std::lock_guard<std::mutex> guard(lock_);
    lastLogin_.insert(account, at);
  }

  // True when the account passed a check within kImportWindowSeconds before `now`.
  bool Recent(const QString& account, const QDateTime& now) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = lastLogin_.constFind(account);
    if (found == lastLogin_.constEnd()) return false;
    const qint64 age = found->secsTo(now);
    return age >= 0 && age <= kImportWindowSeconds;
  }

 private:
  mutable std::mutex lock_;
  QHash<QString, QDateTime> lastLogin_;
};

}  // namespace vm::standin
