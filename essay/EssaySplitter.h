#pragma once
#include <QString>
#include <optional>

namespace vm {

// One sentence of an essay's working text. Positions are 1-based.
struct EssaySentence {
  QString text;     // trimmed of blanks, without CR and LF
  int start = 0;    // where its first character stands
  int length = 0;   // characters of the working text it covers
  int endMark = 0;  // where its end mark stands; the scan goes on after it
};

// True when the "." at 1-based position `i` of `text` belongs to an
// abbreviation and so ends no sentence: "Mrs.", "Mr." and "Dr." in exactly
// this case, "p.m." and "a.m." (either dot) and any word ending in "pm." or
// "am." in any case. The tests look only at the characters, never at word
// boundaries, so "dream." keeps its dot too.
bool IsAbbreviationDot(const QString& text, int i);

// True when the character at 1-based position `i` ends a sentence: "?",
// "!", a carriage return, or a "." that is no abbreviation's.
bool IsEssaySentenceEnd(const QString& text, int i);

// The next sentence of the working text from 1-based position `start` (a
// start below 1 counts as 1): the text up to and including the next end mark,
// cleaned. A stretch that cleans to nothing (an end mark after a line break)
// is skipped; text after the last end mark is no sentence, so none is
// answered.
std::optional<EssaySentence> NextEssaySentence(const QString& workText, int start);

}  // namespace vm
