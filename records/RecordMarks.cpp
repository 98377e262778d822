#include "records/RecordMarks.h"

#include "platform/Database.h"

namespace vm {
namespace {

// Ids marked by one statement: well under the number of parameters any
// SQLite build accepts.
constexpr qsizetype kIdsPerStatement = 500;

}  // namespace

bool MarkSentencesDeleted(Database& db, const QStringList& sids) {
  return db.Transaction([&] {
    for (qsizetype from = 0; from < sids.size(); from += kIdsPerStatement) {
      const QStringList some = sids.mid(from, kIdsPerStatement);
      QStringList marks;
      QVariantList params;
      for (const QString& sid : some) {
        marks << QStringLiteral("?");
        params << sid;
      }
      if (!db.Exec("UPDATE oksentence SET upload = 'D' WHERE sid IN (" + marks.join(",") + ")",
                   params))
        return false;
    }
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
