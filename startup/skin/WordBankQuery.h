#pragma once
#include <QString>

namespace vm {

// What the word-bank query needs of the main bar's input box. The main bar
// installs it.
class WordBankInput {
 public:
  virtual ~WordBankInput() = default;
  virtual QString SelectedText() const = 0;
  // Selection length 0; the caret stays where it is.
  virtual void ClearSelection() = 0;
};

// What the word-bank query fills in the collocation look-up window. Setting a
// box loads the window hidden when it is not loaded yet. The look-up window
// installs it.
class WordBankLookup {
 public:
  virtual ~WordBankLookup() = default;
  // Box 0: Chinese to English; box 1: English examples.
  virtual void SetFreeword(int box, const QString& text) = 0;
  // Box 0: collocations; box 1: similar words.
  virtual void SetKeyword(int box, const QString& text) = 0;
  // Tab 1: English examples; tab 2: collocations (as a click on the tab).
  virtual void SwitchTab(int tab) = 0;
};

// nullptr removes an installed side.
void SetWordBankInput(WordBankInput* input);
void SetWordBankLookup(WordBankLookup* lookup);

// Mode "" (the look-up window becoming active): the main bar's selection,
// trimmed of blanks, when it holds single-byte characters only, goes into the
// English example box, and a single word also into both keyword boxes; the
// window shows tab 1 for several words, tab 2 for one. Then, in both modes
// ("" and "CHECK_CHINESE", the Enter key of the main bar) and only while the
// input shows the typing style (InputStyleOn): the first run of double-byte
// characters of `text` goes into the Chinese box. The answer is that of the
// last step that ran (empty when none ran). Last, the main bar's selection is
// cleared. Any other mode runs no step.
QString PrepareWordBankQuery(const QString& mode, const QString& text);

// A character that takes two bytes in the system code page (CP950).
bool IsDoubleByteChar(QChar c);

}  // namespace vm
