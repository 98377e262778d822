#pragma once
#include <QString>
#include <vector>

namespace vm::engine {

// A run of letters and digits in a sentence; an apostrophe or hyphen between
// two such characters belongs to it (don't, well-known).
struct Token {
  int start = 0;
  int length = 0;
  QString text;
  bool hasLetter = false;
  bool hasDigit = false;

  int end() const { return start + length; }
  QString lower() const { return text.toLower(); }
};

std::vector<Token> SplitIntoTokens(const QString& sentence);

// True when nothing but blanks stands between two tokens (no comma, no dash).
bool OnlyBlanksBetween(const QString& sentence, const Token& first, const Token& second);

}  // namespace vm::engine
