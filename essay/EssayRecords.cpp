#include "essay/EssayRecords.h"

#include "platform/Database.h"
#include "startup/AppState.h"

namespace vm {
namespace {

bool execOnUserDb(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  return db && db->Exec(sql, params);
}

}  // namespace

bool InsertEssayRecord(const NewEssayRecord& record) {
  const QString essay = ToStoredText(record.essay);
  return execOnUserDb(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES (?, ?, ?, ?, ?, 'N', 'A', ?)",
      {record.essayId, record.workId, ToStoredText(record.quiz), essay, essay,
       ToStoredDate(record.day)});
}

bool FinishEssayRecord(const QString& essayId, const QString& newEssay) {
  return execOnUserDb("UPDATE essay SET newEssay = ?, finalSet = 'N' WHERE essayId = ?",
                      {ToStoredText(newEssay), essayId});
}

bool KeepEssayCorrections(const QString& essayId, const QString& newEssay) {
  return execOnUserDb("UPDATE essay SET newEssay = ? WHERE essayId = ?",
                      {ToStoredText(newEssay), essayId});
}

bool MarkEssayHandedIn(const QString& essayId, const QString& workId) {
  return execOnUserDb("UPDATE essay SET finalSet = 'Y' WHERE essayId = ? AND workId = ?",
                      {essayId, workId});
}

bool HasHandedInEssay(const QString& workId) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return false;
  const QVariant count =
      db->FirstField("SELECT COUNT(*) FROM essay WHERE workId = ? AND finalSet = 'Y'", {workId});
  return count.isValid() && count.toLongLong() > 0;
}

}  // namespace vm
