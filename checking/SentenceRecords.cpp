#include "checking/SentenceRecords.h"

#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// Single sentences belong to no essay and have no page kept on the server.
const QString kNotInEssay = QStringLiteral("0");
const QString kNoPage = QStringLiteral("N");
const QString kNewRow = QStringLiteral("N");

bool insertCorrect(Database& db, const QString& sentence, const QString& date) {
  return db.Exec(
      "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, 'N', ?, ?, ?, ?, ?, ?)",
      {NewRecordId(), ToStoredText(sentence), date, kNewRow, kNotInEssay, kNotInEssay, kNoPage});
}

bool insertMistake(Database& db, const QString& marked, const QString& code, const QString& date) {
  return db.Exec(
      "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {NewRecordId(), ToStoredText(marked), code, date, kNewRow, kNotInEssay, kNotInEssay,
       kNoPage});
}

bool countMistake(Database& db, const QString& code) {
  const QVariant count = db.FirstField("SELECT COUNT(*) FROM mistakes WHERE Errcode = ?", {code});
  if (!count.isValid()) return false;
  if (count.toLongLong() > 0) {
    return db.Exec("UPDATE mistakes SET times = times + 1 WHERE Errcode = ?", {code});
  }
  return db.Exec("INSERT INTO mistakes (Errcode, times) VALUES (?, 1)", {code});
}

}  // namespace

QString StoredErrorCode(const QString& errorCodeText) {
  const QString head = TrimBlanks(GetErrCodeHead(errorCodeText));
  return head.isEmpty() ? QStringLiteral("0") : head;
}

bool StoreCheckedSentence(const CheckedSentence& checked, const QDate& day) {
  if (App().handoff.RecheckNoSave) return true;
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return false;
  const QString date = ToStoredDate(day);
  if (checked.resultCode == QLatin1String("0")) return insertCorrect(*db, checked.sentence, date);
  const QString code = ToStoredText(StoredErrorCode(checked.errorCodeText));
  return db->Transaction([&] {
    return insertMistake(*db, checked.markedSentence, code, date) && countMistake(*db, code);
  });
}

}  // namespace vm
