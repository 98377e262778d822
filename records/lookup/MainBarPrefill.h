#pragma once
#include <QString>

namespace vm {

class WordBankLookup;

// What the look-up window takes over from the main bar each time it becomes
// active: the Chinese phrase of the last translation, the main bar's
// selection (PrepareWordBankQuery) and a Chinese run of its typed text.
class MainBarPrefill {
 public:
  // Runs when the main bar's text, trimmed of blanks, is not empty and
  // differs from the text of the last prefill, or when the main bar has a
  // selection. A selection empties ChineseQuery first; a ChineseQuery left
  // goes into the Chinese box of `window` and is then emptied (it is taken
  // once); the text is remembered; then PrepareWordBankQuery("", text).
  // Answers whether the prefill ran.
  bool OnActivate(const QString& mainBarText, bool hasSelection, WordBankLookup& window);

  // A fresh load remembers nothing.
  void Reset() { remembered_.clear(); }

 private:
  QString remembered_;
};

}  // namespace vm
