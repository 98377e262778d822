#pragma once
#include <QString>

namespace vm {

// A suggestion chosen in the pop-up (a "cmd:suggest:" link of tab `tab`).
// Tab 0, a collocation: WordBankMode "collo", the look-up runs with the
// value, and the look-up window opens on its collocation tab with the word
// and the two parts of speech of the code filled in. Tab 1, a similar word:
// WordBankMode "similar_2" and the look-up runs; nothing else. A link
// without a value, or any other link, does nothing. Answers whether the link
// was a choice.
bool ChooseSuggestion(int tab, const QString& url);

}  // namespace vm
