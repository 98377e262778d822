#pragma once
#include <QStringList>
#include <vector>

#include "standins/engine/SentenceTokens.h"

namespace vm::engine {

// Collocation labels and similar words for the common words of a sentence,
// from a small built-in table.
struct WordSuggestions {
  // Labels of fields split by single blanks: the word, its part of speech,
  // "+", the partner's part of speech ("decision 名詞 + 動詞").
  QStringList collocations;
  // Items "value||label": the similar word looked up, and what the learner sees.
  QStringList similarWords;
};

WordSuggestions SuggestForWords(const std::vector<Token>& tokens);

}  // namespace vm::engine
