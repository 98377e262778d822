#pragma once
#include <QString>

namespace vm {

class EngineWaitTimer;
class WordBankView;

// The steps both word-bank clients share: the start of the wait (buttons
// hidden, window disabled, progress box), the end of an answered look-up
// (use reported, progress box closed, window enabled), no answer
// (message 24) and "not found" (message 51), and the end of every look-up
// (search buttons back, window enabled).
class WordBankSteps {
 public:
  WordBankSteps(WordBankView& view, EngineWaitTimer& timer);

  WordBankView& View() { return view_; }
  EngineWaitTimer& Timer() { return timer_; }

  // The three buttons of the window hidden.
  void HideButtons();
  // The window disabled and the wait box `progressId` shown.
  void BeginWait(const QString& progressId);
  // The look-up reported to the usage log with the account and WordBankMode
  // (the reply is ignored), the wait box closed, the window enabled.
  void ReportUseAndRelease();
  // No answer (in time, or none that can be read): the timer stopped,
  // message 24 and its answer waited for, the wait box closed.
  void NoAnswer();
  // "Not found": the result list disabled, message 51 and its answer.
  void NotFound();
  // The end of every look-up: the window enabled, the two search buttons
  // shown again.
  void Finish();

 private:
  WordBankView& view_;
  EngineWaitTimer& timer_;
};

// The wait has lasted `ticks` ticks of the timer: counted, or by the clock
// (so that a wait whose ticks cannot arrive still ends in time).
bool ReachedTicks(const EngineWaitTimer& timer, int ticks);

}  // namespace vm
