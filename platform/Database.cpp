#include "platform/Database.h"

#include <sqlite3.h>

#include <QFile>

#include "platform/DateText.h"
#include "platform/Files.h"

namespace vm {
namespace {

// Statements kept per connection at the most; past it the kept ones are
// dropped and compiled again as they are used. Built-in SQL has far fewer
// forms; the bound only matters for SQL that names a table by variable.
constexpr size_t kMostKeptStatements = 64;

// Leaves a kept statement reset whatever path a query takes, so that it holds
// no lock and no values between uses.
struct StatementUse {
  sqlite3_stmt* stmt = nullptr;
  ~StatementUse() {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

bool bindAll(sqlite3_stmt* stmt, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int idx = i + 1;
    int rc;
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(stmt, idx);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
               v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool ||
               v.typeId() == QMetaType::Short) {
      rc = sqlite3_bind_int64(stmt, idx, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      rc = sqlite3_bind_double(stmt, idx, v.toDouble());
    } else if (v.typeId() == QMetaType::QDate) {
      QByteArray text = ToStoredDate(v.toDate()).toUtf8();
      rc = sqlite3_bind_text(stmt, idx, text.constData(), text.size(), SQLITE_TRANSIENT);
    } else {
      QByteArray text = v.toString().toUtf8();
      rc = sqlite3_bind_text(stmt, idx, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

QVariant columnValue(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, col);
    case SQLITE_NULL:
      return QVariant();
    default: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      return QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
    }
  }
}

}  // namespace

QVariant QueryResult::value(size_t row, const QString& column) const {
  if (row >= rows.size()) return {};
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return rows[row].value(i);
  return {};
}

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

sqlite3_stmt* Database::statementFor(const QString& sql) {
  if (const auto kept = statements_.find(sql); kept != statements_.end()) return kept->second;
  if (statements_.size() >= kMostKeptStatements) {
    for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
  }
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, text.constData(), text.size(), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) != SQLITE_OK ||
      !stmt) {
    lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return nullptr;
  }
  statements_.emplace(sql, stmt);
  return stmt;
}

std::unique_ptr<Database> Database::Open(const QString& path, bool create) {
  if (!create && !QFile::exists(path)) return nullptr;
  sqlite3* db = nullptr;
  // A database reached through a link is refused: the learner's records go
  // only into the file that is really at the path. A path under the held
  // base folder is given by that folder's real name of the moment.
  const QString real = RealPathOfHeld(path);
  if (real.isEmpty()) return nullptr;
  // Only the user's own file with no other name holds the learner's records:
  // a file of another user, or one they reach through a link of theirs, is
  // never written. Its journals would be read back into it, so they are held
  // to the same rule.
  for (const char* suffix : {"", "-journal", "-wal"}) {
    const QString file = real + QLatin1String(suffix);
    if (EntryExists(file) && !IsOwnPlainFile(file)) return nullptr;
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(QFile::encodeName(real).constData(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  return std::unique_ptr<Database>(new Database(db, path));
}

bool Database::CopyTo(const QString& path) {
  const QString real = RealPathOfHeld(path);
  if (real.isEmpty()) return false;
  // The copy is made private before a row goes in, whatever the umask.
  if (!WriteOwnFile(real, QByteArray(), false)) return false;
  if (Exec(QStringLiteral("VACUUM INTO ?"), {real})) return true;
  QFile::remove(real);
  return false;
}

bool Database::Exec(const QString& sql, const QVariantList& params) {
  return Query(sql, params).ok;
}

QueryResult Database::Query(const QString& sql, const QVariantList& params) {
  QueryResult result;
  StatementUse s{statementFor(sql)};
  if (!s.stmt) {
    result.error = lastError_;
    return result;
  }
  if (!bindAll(s.stmt, params)) {
    lastError_ = result.error = QString::fromUtf8(sqlite3_errmsg(db_));
    return result;
  }
  const int cols = sqlite3_column_count(s.stmt);
  for (int c = 0; c < cols; ++c) result.columns << QString::fromUtf8(sqlite3_column_name(s.stmt, c));
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    QVariantList row;
    row.reserve(cols);
    for (int c = 0; c < cols; ++c) row << columnValue(s.stmt, c);
    result.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    lastError_ = result.error = QString::fromUtf8(sqlite3_errmsg(db_));
    return result;
  }
  result.ok = true;
  return result;
}

QVariant Database::FirstField(const QString& sql, const QVariantList& params) {
  QueryResult r = Query(sql, params);
  if (!r.ok || r.rows.empty() || r.rows.front().isEmpty()) return {};
  return r.rows.front().front();
}

bool Database::ExecScript(const QString& sql) {
  char* err = nullptr;
  QByteArray text = sql.toUtf8();
  if (sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    lastError_ = QString::fromUtf8(err ? err : "error");
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool Database::Transaction(const std::function<bool()>& work) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = work();
  if (ok) ok = Exec("COMMIT");
  if (!ok) Exec("ROLLBACK");
  return ok;
}

bool CreateDatabaseFromSchema(const QString& path, const QString& schemaFile) {
  const std::optional<QByteArray> schema = ReadFileBytes(schemaFile);
  if (!schema) return false;
  const std::unique_ptr<Database> db = Database::Open(path, true);
  return db && db->ExecScript(QString::fromUtf8(*schema));
}

QString ToStoredText(const QString& text) {
  QString out = text;
  out.replace(QChar('\''), QChar(0x2019));
  return out;
}

QString FromStoredText(const QString& text) {
  QString out = text;
  out.replace(QChar(0x2019), QChar('\''));
  return out;
}

QString ToStoredDate(const QDate& date) { return WriteDateText(date, QLatin1Char('-'), true); }

QDate FromStoredDate(const QString& stored) {
  return ReadDateText(QStringView(stored).left(10), QLatin1Char('-'), true);
}

}  // namespace vm
