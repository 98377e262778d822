#include "account/DownloadBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

#include "account/SyncTables.h"
#include "platform/Database.h"
#include "platform/Files.h"

namespace vm {
namespace {

bool holdsRows(Database& db) {
  for (const SyncTable* table : DownloadOrder()) {
    const QVariant any = db.FirstField("SELECT 1 FROM " + table->name + " LIMIT 1");
    if (any.isValid()) return true;
  }
  return false;
}

// The copies of `database` kept so far, oldest first: by the date in their
// names, then by the number added within one second.
QStringList keptCopies(const QString& database) {
  const QFileInfo info(database);
  const QRegularExpression copyName("^" + QRegularExpression::escape(info.fileName()) +
                                    "\\.(\\d{8}-\\d{6})(?:-(\\d+))?$");
  std::vector<std::pair<std::pair<QString, int>, QString>> found;
  for (const QString& name : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = copyName.match(name);
    if (!match.hasMatch()) continue;
    const int n = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    found.push_back({{match.captured(1), n}, JoinPath(info.absolutePath(), name)});
  }
  std::sort(found.begin(), found.end());
  QStringList copies;
  for (const auto& [order, path] : found) copies << path;
  return copies;
}

}  // namespace

std::optional<QString> KeepDatabaseBeforeDownload(Database& db) {
  if (!holdsRows(db)) return QString();
  const QString database = db.Path();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString copy = database + QLatin1Char('.') + stamp;
  for (int n = 2; EntryExists(copy); ++n)
    copy = database + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n);
  if (!db.CopyTo(copy)) return std::nullopt;
  QStringList copies = keptCopies(database);
  while (copies.size() > kKeptDownloadBackups) QFile::remove(copies.takeFirst());
  return copy;
}

}  // namespace vm
