#include "essay/EssaySentenceRows.h"

#include "checking/SentenceRecords.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kCorrect = QStringLiteral("0");
const QString kWarning = QStringLiteral("2");

SentenceRow rowFor(bool correct, const QString& text, const EssaySentencePlace& place,
                   const QString& haveHtm) {
  SentenceRow row;
  row.correct = correct;
  row.sentence = text;
  row.essayId = place.essayId;
  row.essaySId = place.essaySId;
  row.haveHtm = haveHtm;
  return row;
}

}  // namespace

std::optional<StoredSentence> FindStoredSentence(const QString& sentence) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return std::nullopt;
  const QString stored = ToStoredText(sentence);
  const QueryResult ok = db->Query(
      "SELECT haveHtm FROM oksentence WHERE sentence = ? COLLATE NOCASE ORDER BY rowid LIMIT 1",
      {stored});
  if (!ok.empty()) {
    StoredSentence found;
    found.sentence = stored;
    found.haveHtm = TrimBlanks(ok.value(0, "haveHtm").toString());
    return found;
  }
  const QueryResult err = db->Query(
      "SELECT sentence, errcode, haveHtm FROM errsentence WHERE sentence = ? COLLATE NOCASE "
      "ORDER BY rowid LIMIT 1",
      {stored});
  if (err.empty()) return std::nullopt;
  StoredSentence found;
  found.correct = false;
  found.sentence = err.value(0, "sentence").toString();
  found.errorCode = err.value(0, "errcode").toString();
  found.haveHtm = TrimBlanks(err.value(0, "haveHtm").toString());
  return found;
}

bool StoreFoundSentence(const StoredSentence& found, const QString& sentence,
                        const EssaySentencePlace& place, const QDate& day) {
  SentenceRow row =
      rowFor(found.correct, found.correct ? sentence : found.sentence, place, found.haveHtm);
  if (!found.correct) {
    row.errorCode = found.errorCode;
    row.count = MistakeCount::ExistingOnly;
  }
  return StoreSentenceRow(row, day);
}

QString EssayPageFlag(const QString& resultCode, bool pageKept) {
  if (!pageKept) return QStringLiteral("N");
  return resultCode == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}

bool StoreEssayEngineAnswer(const EssayEngineAnswer& answer, const EssaySentencePlace& place,
                            const QString& haveHtm, const QDate& day) {
  const bool correct = answer.resultCode == kCorrect || answer.resultCode == kWarning;
  SentenceRow row =
      rowFor(correct, correct ? answer.sentence : answer.markedSentence, place, haveHtm);
  row.errorCode = StoredErrorCode(answer.errorCodeText);
  if (answer.resultCode != kCorrect) row.count = MistakeCount::AddOrInsert;
  return StoreSentenceRow(row, day);
}

}  // namespace vm
