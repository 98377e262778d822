#pragma once
#include <QString>
#include <vector>

#include "standins/engine/CheckResult.h"
#include "standins/engine/SentenceTokens.h"

namespace vm::engine {

// The common learner-error rules. Each token is marked by at most one rule;
// the rules run from the most specific to the most general.
class LearnerRules {
 public:
  LearnerRules(const QString& sentence, const std::vector<Token>& tokens);

  // Runs every grammar rule; the findings are errors.
  void FindErrors();
  // A sentence that does not end with ".", "?" or "!" (a warning).
  void FindMissingFullStop();

  // Marks a token as wrong with `code` unless another rule has marked it.
  void Mark(size_t tokenIndex, const QString& code, const QStringList& suggestions = {});
  bool IsTaken(size_t tokenIndex) const { return taken_[tokenIndex]; }

  std::vector<Finding>& findings() { return findings_; }

  // The form of a base verb after he, she or it ("goes", "has", "studies").
  static QString ThirdPersonForm(const QString& baseVerb);
  // True when the word is said with a vowel sound at its start.
  static bool StartsWithVowelSound(const QString& word);

 private:
  void FindLowercasePronounI();
  void FindLowercaseStart();
  void FindWrongArticles();
  void FindBaseVerbsAfterHeSheIt();
  void FindRepeatedWords();

  const QString& sentence_;
  const std::vector<Token>& tokens_;
  std::vector<bool> taken_;
  std::vector<Finding> findings_;
};

}  // namespace vm::engine
