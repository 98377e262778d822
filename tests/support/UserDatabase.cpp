#include "tests/support/UserDatabase.h"

#include "platform/Database.h"

namespace vm::test {

bool CreateUserDatabase(const QString& path) {
  return CreateDatabaseFromSchema(path, QStringLiteral(VELMORA_SCHEMA_DIR) + "/Velmora.sql");
}

}  // namespace vm::test
