#pragma once
#include <QDate>
#include <QString>

namespace vm {

// One finished single-sentence check, as the storing step takes it.
struct CheckedSentence {
  QString resultCode;      // "0" correct; anything else is stored as a mistake
  QString sentence;        // the sentence as checked
  QString markedSentence;  // used when not correct
  QString errorCodeText;   // used when not correct; its head is the stored code
};

// How storing a sentence row counts its error code in `mistakes`.
enum class MistakeCount {
  None,
  AddOrInsert,   // one more, or a new row with the count 1
  ExistingOnly,  // one more when the code has a row; otherwise nothing
};

// One row of oksentence (correct) or errsentence, with where it belongs:
// a single sentence belongs to no essay ("0") and keeps no engine page ('N');
// a sentence of an essay carries the essay's ids and its page flag.
struct SentenceRow {
  bool correct = true;
  QString sentence;   // stored with its apostrophes as U+2019
  QString errorCode;  // errsentence's code, and the code that is counted
  QString essayId = QStringLiteral("0");
  QString essaySId = QStringLiteral("0");
  QString haveHtm = QStringLiteral("N");
  MistakeCount count = MistakeCount::None;
};

// Inserts the row (a new record id, upload 'N', the date `day`) and counts
// its code, in one transaction: a failure leaves neither. False when it was
// not stored.
bool StoreSentenceRow(const SentenceRow& row, const QDate& day);

// Stores a checked sentence in the learner's database (UserDbConnectString):
// a correct one as an oksentence row, any other as an errsentence row with
// one more count of its error code in mistakes. The row and its count are
// written in one transaction, so a failure leaves neither. With
// RecheckNoSave nothing is written. `day` is the date of the check.
// False when something should have been stored and was not.
bool StoreCheckedSentence(const CheckedSentence& checked, const QDate& day = QDate::currentDate());

// Message 13002: the checked sentence's row could not be stored. Every
// client that stores a checked sentence says so at once when it fails,
// after its result is on its way to the learner.
void TellSentenceNotStored();

// The error code under which a mistake is stored and counted: the head of
// the engine's error code text, or "0" when that head is blank.
QString StoredErrorCode(const QString& errorCodeText);

}  // namespace vm
