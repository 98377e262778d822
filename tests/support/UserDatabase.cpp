#include "tests/support/UserDatabase.h"

#include "platform/Database.h"
#include "platform/Files.h"

namespace vm::test {

bool CreateUserDatabase(const QString& path) {
  const std::unique_ptr<Database> db = Database::Open(path, true);
  const std::optional<QByteArray> schema =
      ReadFileBytes(QStringLiteral(VELMORA_SCHEMA_DIR) + "/Velmora.sql");
  return db && schema && db->ExecScript(QString::fromUtf8(*schema));
}

}  // namespace vm::test
