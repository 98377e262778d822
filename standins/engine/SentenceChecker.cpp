/*
 * Runs one sentence through tokenizing, the grammar rules, the spelling check and the full stop
 * check, then sorts what they found. The passes share one LearnerRules object, which lets a token
 * be marked once, so the order of the passes settles which finding a word gets. Only a sentence
 * without findings receives word suggestions.
 */
#include "standins/engine/SentenceChecker.h"

#include <algorithm>

#include "standins/engine/ErrorCatalogue.h"
#include "standins/engine/LearnerRules.h"
#include "standins/engine/SentenceTokens.h"
#include "standins/engine/SpellChecker.h"
#include "standins/engine/WordSuggestions.h"

namespace vm::engine {
namespace {

// Suggestions cost the dictionary far more than checks; a sentence full of
// typing errors gets them for its first few words only.
constexpr int kWordsWithSuggestions = 3;
constexpr int kSuggestionsPerWord = 3;

void FindMisspelledWords(const std::vector<Token>& tokens, LearnerRules& rules,
                         SpellChecker& speller) {
  int suggested = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    // Words with a digit, such as "3rd", are not looked up.
    if (rules.IsTaken(i) || !token.hasLetter || token.hasDigit) continue;
    if (speller.IsKnown(token.text)) continue;
    QStringList suggestions;
    // Counts the requests, even those that bring nothing. A fourth unknown word is still marked,
    // but without suggestions.
    if (suggested < kWordsWithSuggestions) {
      suggestions = speller.Suggest(token.text, kSuggestionsPerWord);
      ++suggested;
    }
    rules.Mark(i, kMisspelledWord, suggestions);
  }
}

}  // namespace

CheckResult CheckSentence(const QString& sentence, SpellChecker& speller) {
  CheckResult result;
  result.sentence = sentence;
  const std::vector<Token> tokens = SplitIntoTokens(sentence);
  LearnerRules rules(sentence, tokens);
  rules.FindErrors();
  FindMisspelledWords(tokens, rules, speller);
  // Comes last because it marks the final token only if no error holds it; otherwise it adds a
  // finding with length 0.
  rules.FindMissingFullStop();
  result.findings = std::move(rules.findings());
  // Errors come before warnings whatever their position: an error at 10 precedes a warning at 0.
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     const bool aWarns = IsWarningCode(a.code);
                     if (aWarns != IsWarningCode(b.code)) return !aWarns;
                     return a.start < b.start;
                   });
  if (result.resultCode() == kPass) {
    WordSuggestions suggestions = SuggestForWords(tokens);
    result.collocations = suggestions.collocations;
    result.similarWords = suggestions.similarWords;
  }
  return result;
}

CheckResult CheckSentence(const QString& sentence) {
  return CheckSentence(sentence, SpellChecker::Shared());
}

}  // namespace vm::engine
