#pragma once
#include <QString>

namespace vm {

// What the suggestion pop-up needs of the collocation and example look-up
// window (frmCollocation). The look-up window installs it; until one is
// installed a chosen suggestion runs no look-up.
class CollocationLookup {
 public:
  virtual ~CollocationLookup() = default;
  // One word-bank look-up of the kind named by WordBankMode ("collo": the
  // word, "," and a code; "similar_2": a similar word, whose result the
  // look-up presents itself).
  virtual void PassEngineCheckWBank(const QString& query) = 0;
  // Shows the window modeless, loading it when it is not loaded.
  virtual void Show() = 0;
  // Switches the window to tab 0 to 3 (2: collocations).
  virtual void picTabs_Click(int index) = 0;
  // txtKeyword(box): 0 the collocation word, 1 the similar-words word.
  virtual void SetKeyword(int box, const QString& text) = 0;
  // Selects optPara1(index) (the word's part of speech: 0 noun, 1 verb,
  // 2 adjective) and optPara2(index) (the partner's: 0 verb, 1 adverb,
  // 2 adjective, 3 preposition).
  virtual void SelectWordPartOfSpeech(int index) = 0;
  virtual void SelectPartnerPartOfSpeech(int index) = 0;
};

// nullptr removes the installed window.
void SetCollocationLookup(CollocationLookup* lookup);
CollocationLookup* InstalledCollocationLookup();

}  // namespace vm
