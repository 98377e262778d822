#include "records/RecordMarks.h"

#include "platform/Database.h"
#include "startup/RecordDeletion.h"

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
      if (!DeleteLearnerRows(db, "oksentence", "sid IN (" + marks.join(",") + ")", params))
        return false;
    }
    return true;
  });
}

bool MarkDaysDeleted(Database& db, const QList<QDate>& days) {
  return db.Transaction([&] {
    for (const QDate& day : days) {
      if (!DeleteLearnerRows(db, "oksentence", "sDate = ?", {day})) return false;
      if (!DeleteLearnerRows(db, "errsentence", "sDate = ?", {day})) return false;
    }
    return true;
  });
}

qint64 CountDaysRecords(Database& db, const QList<QDate>& days) {
  qint64 records = 0;
  for (const QDate& day : days) {
    for (const char* table : {"oksentence", "errsentence"}) {
      records += db.FirstField(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sDate = ? AND "
                                              "upload <> 'D'")
                                   .arg(QLatin1String(table)),
                               {day})
                     .toLongLong();
    }
  }
  return records;
}

QString DeleteCountDetail(qint64 records) {
  return QStringLiteral(u"將刪除 %1 筆記錄").arg(records);
}

}  // namespace vm
