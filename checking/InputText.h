#pragma once
#include <QString>
#include <cstdint>

namespace vm {

// The text of the main bar's input box as a check takes it: the right single
// quotation mark becomes an apostrophe, the full-width comma and full stop
// become their ASCII forms, and each pair of blanks one blank. Every
// replacement is its own left-to-right pass over the result of the one
// before, so three blanks become two and four become two.
QString NormaliseInputText(const QString& text);

// The signs of a Chinese input method and of typography as their ASCII
// forms: the quotation marks U+2018, U+2019 (as "'"), U+201C, U+201D (as the
// double quotation mark), the ideographic full stop "。" (as "."), the
// enumeration comma "、" (as ","), the ellipsis "…" (as "..."), the dashes
// and the minus sign (as "-"), the middle dots (as a blank), the ideographic
// space and the other wide and no-break spaces (as a blank) and the
// full-width forms of the ASCII letters, digits and signs U+FF01 to U+FF5E.
// The main bar reads them so before it decides that a text holds Chinese,
// and checks a sentence with them so.
QString AsciiPunctuation(const QString& text);

// True for a typed character that AsciiPunctuation reads as ASCII: a window
// that filters keys by their key keeps it, as the main bar does.
bool IsAsciiSign(QChar typed);

// The text of a check as the main bar and the essay window take it: the
// signs above as ASCII, then NormaliseInputText. The one place where typed
// or pasted text becomes the text that is checked.
QString NormaliseSentenceText(const QString& text);

// The key filter of the input box (txtInput_KeyPress): 0 for the fourteen
// characters "@!#%^_&*()\"<>/" that cannot be typed, the key otherwise.
// Pasted text is not filtered.
int16_t FilterInputKey(int16_t keyAscii);

}  // namespace vm
