#include "startup/RecordDeletion.h"

#include "platform/Database.h"

namespace vm {

bool DeleteLearnerRows(Database& db, const QString& table, const QString& condition,
                       const QVariantList& params) {
  return db.Exec(QStringLiteral("DELETE FROM %1 WHERE upload = 'N' AND (%2)").arg(table, condition),
                 params) &&
         db.Exec(QStringLiteral("UPDATE %1 SET upload = 'D' WHERE (%2)").arg(table, condition),
                 params);
}

}  // namespace vm
