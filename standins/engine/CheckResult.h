#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace vm::engine {

// One problem found in a sentence: its error code and the part to mark.
struct Finding {
  QString code;
  int start = 0;
  int length = 0;  // 0: nothing in the sentence is marked for it
  QString word;    // the marked text
  QStringList suggestions;
};

// Result codes of both engines.
enum ResultCode { kPass = 0, kError = 1, kWarning = 2 };

struct CheckResult {
  QString sentence;
  std::vector<Finding> findings;  // errors first, each group in sentence order
  QStringList collocations;       // labels "word 名詞 + 動詞" (correct sentences only)
  QStringList similarWords;       // items "value||label" (correct sentences only)

  // 0 pass, 1 at least one error, 2 warnings only.
  int resultCode() const;
  // The codes joined by "#", the first error first; "0" for a correct sentence.
  QString errorCodeText() const;
  // The sentence with every marked part between "*".
  QString markedSentence() const;
};

}  // namespace vm::engine
