#include "checking/SentenceRecords.h"

#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kNewRow = QStringLiteral("N");

bool insertRow(Database& db, const SentenceRow& row, const QString& date) {
  if (row.correct) {
    return db.Exec(
        "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
        "VALUES (?, 'N', ?, ?, ?, ?, ?, ?)",
        {NewRecordId(), ToStoredText(row.sentence), date, kNewRow, row.essayId, row.essaySId,
         row.haveHtm});
  }
  return db.Exec(
      "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {NewRecordId(), ToStoredText(row.sentence), ToStoredText(row.errorCode), date, kNewRow,
       row.essayId, row.essaySId, row.haveHtm});
}

bool countMistake(Database& db, const QString& code, MistakeCount count) {
  if (count == MistakeCount::None) return true;
  const QVariant rows = db.FirstField("SELECT COUNT(*) FROM mistakes WHERE Errcode = ?", {code});
  if (!rows.isValid()) return false;
  if (rows.toLongLong() > 0) {
    return db.Exec("UPDATE mistakes SET times = times + 1 WHERE Errcode = ?", {code});
  }
  if (count == MistakeCount::ExistingOnly) return true;
  return db.Exec("INSERT INTO mistakes (Errcode, times) VALUES (?, 1)", {code});
}

}  // namespace

void TellSentenceNotStored() { Prompts().MessageBox("13002", 1, "OK", "1"); }

QString StoredErrorCode(const QString& errorCodeText) {
  const QString head = TrimBlanks(GetErrCodeHead(errorCodeText));
  return head.isEmpty() ? QStringLiteral("0") : head;
}

bool StoreSentenceRow(const SentenceRow& row, const QDate& day) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return false;
  const QString date = ToStoredDate(day);
  return db->Transaction([&] {
    return insertRow(*db, row, date) && countMistake(*db, ToStoredText(row.errorCode), row.count);
  });
}

bool StoreCheckedSentence(const CheckedSentence& checked, const QDate& day) {
  if (App().handoff.RecheckNoSave) return true;
  SentenceRow row;
  row.correct = checked.resultCode == QLatin1String("0");
  if (row.correct) {
    row.sentence = checked.sentence;
  } else {
    row.sentence = checked.markedSentence;
    row.errorCode = StoredErrorCode(checked.errorCodeText);
    row.count = MistakeCount::AddOrInsert;
  }
  return StoreSentenceRow(row, day);
}

}  // namespace vm
