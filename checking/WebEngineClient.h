#pragma once
#include <QString>
#include <optional>

#include "checking/EngineAnswer.h"

namespace vm {

class CheckSteps;

// The web engine client of the main bar (PassStringToEngineWeb): posts the
// sentence of the input box to the web engine until it answers or the wait
// runs out, then shows the engine's result page, stores the sentence and
// offers the suggestions.
class WebEngineClient {
 public:
  // Longest pause between two rounds of asking; events run meanwhile.
  static constexpr int kRoundPauseMs = 200;

  explicit WebEngineClient(CheckSteps& steps);

  // Returns when the check has ended or stopped; EngineResult then holds
  // "PASS", "ERRS", "WARN" or "STOP" (unchanged after a failed character test).
  void PassStringToEngineWeb();

 private:
  enum class Round { NoAnswer, Answered, ProgramEnding };
  // One round: find the engine, test it, send the check request.
  Round AskOnce(const QString& sentence, const QString& checkCode);
  void OfferSuggestions(const EngineAnswer& answer);

  CheckSteps& steps_;
  std::optional<EngineAnswer> answer_;
};

}  // namespace vm
