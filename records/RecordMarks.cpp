#include "records/RecordMarks.h"

#include "platform/Database.h"

namespace vm {

bool MarkSentencesDeleted(Database& db, const QStringList& sids) {
  return db.Transaction([&] {
    for (const QString& sid : sids)
      if (!db.Exec("UPDATE oksentence SET upload = 'D' WHERE sid = ?", {sid})) return false;
    return true;
  });
}

bool MarkDaysDeleted(Database& db, const QList<QDate>& days) {
  return db.Transaction([&] {
    for (const QDate& day : days) {
      if (!db.Exec("UPDATE oksentence SET upload = 'D' WHERE sDate = ?", {day})) return false;
      if (!db.Exec("UPDATE errsentence SET upload = 'D' WHERE sDate = ?", {day})) return false;
    }
    return true;
  });
}

}  // namespace vm
