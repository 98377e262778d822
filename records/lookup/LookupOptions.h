#pragma once
#include <QString>
#include <array>
#include <cstdint>

namespace vm {

// The part-of-speech options of the look-up window and the word-bank codes
// they stand for. optPara1 (the word, tab 2): 0 noun, 1 verb, 2 adjective;
// optPara2 (its partner, tab 2): 0 verb, 1 adverb, 2 adjective,
// 3 preposition; optPara3 (the word, tab 3): 0 noun, 1 verb, 2 adjective.

// What optPara1_Click(index) makes of the partner options: which of the four
// may be chosen and which one is then selected. A noun allows a verb, an
// adjective or a preposition (the verb selected); a verb or an adjective
// allows only the adverb.
struct PartnerChoice {
  std::array<bool, 4> enabled{};
  int selected = 0;
};
PartnerChoice PartnerChoiceFor(int wordOption);

// The collocation code of the two options ("CNV", "CNJ", "CNP", "CVM",
// "CJM"); empty for a pair the window never offers.
QString CollocationCode(int wordOption, int partnerOption);

// The similar-word code of optPara3: "SN", "SV" or "SJ" (empty for another).
QString SimilarWordCode(int option);

// A word-bank query: the word trimmed of blanks, "," and the code.
QString WordBankQuery(const QString& word, const QString& code);

// The keyword boxes take typed letters A to Z and a to z, Backspace (8) and
// Ctrl+V (22); every other typed character is dropped. Pasted text is not
// filtered (it is trimmed when used).
bool KeepKeywordKey(int16_t code);

}  // namespace vm
