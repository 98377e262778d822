/*
 * Cuts a sentence into word tokens with their positions, and tells whether two tokens are parted
 * by spaces alone.
 */
#include "standins/engine/SentenceTokens.h"

namespace vm::engine {
namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber(); }

bool IsJoiner(QChar c) { return c == QChar('\'') || c == QChar('-'); }

}  // namespace

std::vector<Token> SplitIntoTokens(const QString& sentence) {
  std::vector<Token> tokens;
  const int n = static_cast<int>(sentence.size());
  int i = 0;
  while (i < n) {
    if (!IsWordChar(sentence[i])) {
      ++i;
      continue;
    }
    Token token;
    token.start = i;
    // A joiner stays in the token only when a letter or digit follows. "don't" is one token, the
    // apostrophe in "dogs' tails" ends its token, and "a--b" gives "a" and "b".
    while (i < n && (IsWordChar(sentence[i]) || (IsJoiner(sentence[i]) && i + 1 < n &&
                                                 IsWordChar(sentence[i + 1]) && i > token.start))) {
      token.hasLetter = token.hasLetter || sentence[i].isLetter();
      token.hasDigit = token.hasDigit || sentence[i].isDigit();
      ++i;
    }
    token.length = i - token.start;
    token.text = sentence.mid(token.start, token.length);
    tokens.push_back(token);
  }
  return tokens;
}

bool OnlyBlanksBetween(const QString& sentence, const Token& first, const Token& second) {
  for (int i = first.end(); i < second.start; ++i) {
    // Only the plain space passes; a tab between two words counts as a separation.
    if (sentence[i] != QChar(' ')) return false;
  }
  return true;
}

}  // namespace vm::engine
