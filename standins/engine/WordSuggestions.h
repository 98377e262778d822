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

// Similar words of a word that is itself offered as a similar word (one the
// learner chose in the suggestion pop-up): the table word it belongs to and
// that word's other similar words, as items "value||label". Empty when the
// word is offered by no table word.
QStringList SimilarWordsOfOffered(const QString& word);

}  // namespace vm::engine
