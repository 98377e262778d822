#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace vm {

// The sentence rows of an essay: each carries the essay's id, the id of the
// sentence's place in the essay (which a corrected sentence keeps) and the
// page flag haveHtm: 'N' no engine page kept on the engine-page server, "1"
// the page of an error, "2" any other page.

struct EssaySentencePlace {
  QString essayId;
  QString essaySId;
};

// A sentence found among the learner's stored sentences.
struct StoredSentence {
  bool correct = true;  // found in oksentence; otherwise in errsentence
  QString sentence;     // as stored (a mistake: the engine's marked version)
  QString errorCode;    // as stored (mistakes only)
  QString haveHtm;      // trimmed
};

// The first stored row, in the order the rows were stored, whose text equals
// the sentence (written with its apostrophes as U+2019, compared without
// case): oksentence first, then errsentence. None when neither holds it or
// the database cannot be read.
std::optional<StoredSentence> FindStoredSentence(const QString& sentence);

// Stores the copy of a found sentence for the essay (`sentence` as typed for
// a correct one; the stored marked text for a mistake), with the found row's
// page flag. A copied mistake adds one to its code's count only where the
// code has a row already.
bool StoreFoundSentence(const StoredSentence& found, const QString& sentence,
                        const EssaySentencePlace& place, const QDate& day);

// What an engine answered for a sentence of the essay.
struct EssayEngineAnswer {
  QString resultCode;      // "0" correct, "1" error, "2" warning
  QString sentence;        // as sent
  QString markedSentence;  // errors: the engine's marked version
  QString errorCodeText;   // the engine's code text; its head is stored
};

// The page flag of a sentence: 'N' without a kept page, else "1" for result
// code "1" and "2" for any other.
QString EssayPageFlag(const QString& resultCode, bool pageKept);

// Stores the answer: a correct sentence or a warning as oksentence in its
// plain form, any other result as errsentence with the marked version; a
// warning's or error's code (blank: "0") counts one more in mistakes. Row
// and count in one transaction.
bool StoreEssayEngineAnswer(const EssayEngineAnswer& answer, const EssaySentencePlace& place,
                            const QString& haveHtm, const QDate& day);

}  // namespace vm
