/*
 * Turns the in-memory error catalogue into a database file: the schema script runs first, then one
 * transaction inserts the categories and the kinds.
 */
#include "standins/engine/ErrorCatalogueFile.h"

#include <QFile>

#include "platform/Database.h"
#include "standins/engine/ErrorCatalogue.h"

namespace vm::engine {

bool WriteErrorCatalogueFile(const QString& path, const QString& schemaSql) {
  // The schema and the inserts expect an empty database, so an earlier file goes first.
  QFile::remove(path);
  std::unique_ptr<Database> db = Database::Open(path, true);
  if (!db || !db->ExecScript(schemaSql)) return false;
  return db->Transaction([&] {
    for (const ErrorCategory& category : ErrorCategories()) {
      if (!db->Exec("insert into errtype (errtype_id, errtype) values (?, ?)",
                    {category.id, category.name})) {
        // Returning at once reports the failure and tries no later row.
        return false;
      }
    }
    for (const ErrorKind& kind : ErrorKinds()) {
      if (!db->Exec("insert into errmain (errcode, outline) values (?, ?)",
                    {kind.code, kind.outline})) {
        return false;
      }
    }
    return true;
  });
}

}  // namespace vm::engine
