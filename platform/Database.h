#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vm {

// The rows a query returned, with their column names.
struct QueryResult {
  bool ok = false;
  QString error;
  QStringList columns;
  std::vector<QVariantList> rows;

  // The value of a named column (case-insensitive, like the old recordsets);
  // an invalid QVariant when the row or column does not exist.
  QVariant value(size_t row, const QString& column) const;
  bool empty() const { return rows.empty(); }
};

// A small wrapper over one SQLite connection. Every value is bound as a
// parameter ("?" placeholders); no statement is ever assembled from data.
// Statements are compiled once per connection and kept: the synchronisation
// runs the same INSERT or UPDATE for thousands of rows.
class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing database file; with `create` a missing file is created.
  // A file that is not the user's own plain file (a link, another user's
  // file, a file with a second name; IsOwnPlainFile) is refused, and so is
  // one beside which such a journal stands.
  static std::unique_ptr<Database> Open(const QString& path, bool create = false);

  bool Exec(const QString& sql, const QVariantList& params = {});
  QueryResult Query(const QString& sql, const QVariantList& params = {});
  // Field 0 of the first row, or an invalid QVariant when there is none.
  QVariant FirstField(const QString& sql, const QVariantList& params = {});
  // Runs several statements of trusted, built-in SQL (the schema files).
  bool ExecScript(const QString& sql);
  // Runs `work` inside one transaction: committed when it returns true,
  // rolled back otherwise (also when a statement inside failed).
  bool Transaction(const std::function<bool()>& work);

  // Writes a consistent copy of the whole database to `path`, which must not
  // exist yet (a path under the held base folder is taken by its real name),
  // with mode 0600. False, with nothing left at `path`, when it fails.
  bool CopyTo(const QString& path);

  QString LastError() const { return lastError_; }
  QString Path() const { return path_; }

 private:
  Database(sqlite3* db, QString path);
  // The kept, compiled form of `sql`, reset and ready for new values; null
  // (with lastError_ set) when it does not compile.
  sqlite3_stmt* statementFor(const QString& sql);

  sqlite3* db_;
  std::unordered_map<QString, sqlite3_stmt*> statements_;
  QString path_;
  QString lastError_;
};

// Makes the database at `path` (created when missing) from the schema file
// `schemaFile` (trusted, built-in SQL such as startup/schema/*.sql). False
// when the file cannot be read, the database cannot be opened or the schema
// fails.
bool CreateDatabaseFromSchema(const QString& path, const QString& schemaFile);

// Stored-text convention of the records: an apostrophe is stored as U+2019 so
// that rows, uploads and checksums stay byte-identical with the server's copy.
QString ToStoredText(const QString& text);
// Turns U+2019 back into an apostrophe for display.
QString FromStoredText(const QString& text);

// Record dates are stored sortably as 'YYYY-MM-DD'.
QString ToStoredDate(const QDate& date);
QDate FromStoredDate(const QString& stored);

}  // namespace vm
