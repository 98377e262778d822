#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "checking/CheckSteps.h"
#include "checking/LocalEngineClient.h"
#include "checking/WebEngineClient.h"

namespace vm {

class EngineWaitTimer;
class MainBarView;

// The door of every single-sentence check: the main bar's Enter key and key
// filter, and PassStringToEngine, which other windows call after they have
// put a sentence into the input box. One check runs at a time.
class SentenceCheck {
 public:
  SentenceCheck(MainBarView& view, EngineWaitTimer& timer);

  // Enter (key code 13, whatever `shift` holds) translates a Chinese phrase,
  // hands a correction to a running essay check, or checks the sentence.
  // Answers the key code for the box: 0 for Enter, so the box never gets the
  // line break; every other key unchanged.
  int16_t txtInput_KeyDown(int16_t keyCode, int16_t shift);

  // The key filter of the input box: 0 for a character that cannot be typed.
  int16_t txtInput_KeyPress(int16_t keyAscii) const;

  // Checks the text of the input box with the web engine (UseWebEngine) or
  // the local engine and returns when the check has ended. A request made
  // while a check runs is refused and changes nothing (false).
  bool PassStringToEngine();

  // A check is under way (a single one, a translation or an essay check).
  bool IsChecking() const;

  LocalEngineClient& LocalClient() { return local_; }

 private:
  void TranslateInput(const QString& text, const QString& chinesePart);

  MainBarView& view_;
  CheckSteps steps_;
  LocalEngineClient local_;
  WebEngineClient web_;
};

}  // namespace vm
