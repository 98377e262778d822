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

// Stores a checked sentence in the learner's database (UserDbConnectString):
// a correct one as an oksentence row, any other as an errsentence row with
// one more count of its error code in mistakes. The row and its count are
// written in one transaction, so a failure leaves neither. With
// RecheckNoSave nothing is written. `day` is the date of the check.
// False when something should have been stored and was not.
bool StoreCheckedSentence(const CheckedSentence& checked, const QDate& day = QDate::currentDate());

// The error code under which a mistake is stored and counted: the head of
// the engine's error code text, or "0" when that head is blank.
QString StoredErrorCode(const QString& errorCodeText);

}  // namespace vm
