#pragma once
#include <QString>
#include <optional>

#include "checking/EngineAnswer.h"
#include "checking/EngineWaitTimer.h"

namespace vm {

struct EssayCheckState;

// The essay window's own pair of engine clients. They check the sentence in
// CurrentSentence with the same engines, exchange file and server pages as
// the main bar's clients, but keep every result to the essay: no progress
// box, no colour, no suggestions, nothing written to setup.set. The result
// page of a sentence that shows a problem is kept on the engine-page server;
// the sentence is stored with the essay's ids and the page flag, its error
// code counted, and the result word left in EngineResult: "PASS", "ERRS",
// "WARN", or "STOP" after a time-out (message 39), a break-off, an answer
// that cannot be used or an engine that cannot be started.
class EssayEngineClients {
 public:
  // `tickMs` is the engine wait's tick (tmrEngineResponse); 15 ticks end a
  // wait.
  explicit EssayEngineClients(EssayCheckState& state, int tickMs = 1000);

  // A fresh check code for a new essay check.
  void PrepareCheck();

  // The web client when UseWebEngine, else the local client.
  void PassStringToEngineEssay();
  void PassStringToEngineEssayWeb();
  void PassStringToEngineEssayLocal();

  EngineWaitTimer& Timer() { return timer_; }

 private:
  enum class WebRound { NoAnswer, Answered, ProgramEnding };
  WebRound AskWebEngineOnce(const QString& sentence, bool& renewAddress,
                            std::optional<EngineAnswer>& answer);
  // Keeps a page that shows a problem on the engine-page server; true when
  // it was sent (EngineHtmChecksum then holds its checksum).
  bool KeepPage(const QString& page, const QString& sentence);
  // Stores the sentence and sets the result word.
  void Finish(const EngineAnswer& answer, const QString& sentence, bool pageKept);
  // Message 39, then the stop path.
  void TimeOut();
  // EngineResult "STOP"; nothing is stored.
  void Stop();

  EssayCheckState& state_;
  EngineWaitTimer timer_;
};

}  // namespace vm
