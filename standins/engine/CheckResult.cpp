/*
 * Derives three views from the findings of one check: an overall result code, the joined error
 * codes, and the sentence with its marked parts starred.
 */
#include "standins/engine/CheckResult.h"

#include <algorithm>

#include "standins/engine/ErrorCatalogue.h"

namespace vm::engine {
int CheckResult::resultCode() const {
  if (findings.empty()) return kPass;
  const bool anyError = std::any_of(findings.begin(), findings.end(),
                                    [](const Finding& f) { return !IsWarningCode(f.code); });
  return anyError ? kError : kWarning;
}

QString CheckResult::errorCodeText() const {
  if (findings.empty()) return QStringLiteral("0");
  QStringList codes;
  for (const Finding& f : findings) codes << f.code;
  return codes.join(QChar('#'));
}

QString CheckResult::markedSentence() const {
  std::vector<const Finding*> marked;
  for (const Finding& f : findings) {
    if (f.length > 0) marked.push_back(&f);
  }
  // Rightmost part first, so each insertion shifts only text that is already done. For "he go"
  // with "go" at 3, the stars go in at 5 and then at 3, giving "he *go*".
  std::sort(marked.begin(), marked.end(),
            [](const Finding* a, const Finding* b) { return a->start > b->start; });
  QString text = sentence;
  for (const Finding* f : marked) {
    text.insert(f->start + f->length, QChar('*'));
    text.insert(f->start, QChar('*'));
  }
  return text;
}

}  // namespace vm::engine
