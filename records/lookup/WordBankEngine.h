#pragma once
#include <QString>

#include "records/lookup/LocalWordBankClient.h"
#include "records/lookup/WebWordBankClient.h"
#include "records/lookup/WordBankSteps.h"

namespace vm {

class EngineWaitTimer;
class WordBankView;

// The word-bank entry of the look-up window (PassEngineCheckWBank): one
// look-up of the kind WordBankMode names, by the web client when
// UseWebEngineWbank is on, else by the local one. `timer` is the window's
// tmrEngineResponse.
class WordBankEngine {
 public:
  WordBankEngine(WordBankView& view, EngineWaitTimer& timer);

  // Returns when the look-up and its display are finished. A look-up asked
  // for while one waits (the suggestion pop-up stays usable meanwhile) is
  // refused and changes nothing; answers whether this one ran.
  bool PassEngineCheckWBank(const QString& query);
  bool IsBusy() const { return busy_; }

  LocalWordBankClient& LocalClient() { return local_; }

 private:
  WordBankSteps steps_;
  LocalWordBankClient local_;
  WebWordBankClient web_;
  bool busy_ = false;
};

}  // namespace vm
