/*
 * Carries out the stages of a look-up on the window, the wait timer and the prompts. BeginWait
 * disables the window; ReportUseAndRelease enables it after an answer, while NoAnswer and NotFound
 * leave that to Finish, which brings back the search buttons on either path.
 */
#include "records/lookup/WordBankSteps.h"

#include "checking/EngineWaitTimer.h"
#include "platform/WaitUntil.h"
#include "records/lookup/WordBankView.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequests.h"

namespace vm {

WordBankSteps::WordBankSteps(WordBankView& view, EngineWaitTimer& timer)
    : view_(view), timer_(timer) {}

void WordBankSteps::HideButtons() {
  view_.ShowSearchButtons(false);
  view_.ShowExamplesButton(false);
}

void WordBankSteps::BeginWait(const QString& progressId) {
  view_.SetWindowEnabled(false);
  Prompts().ProgressMsgBox(progressId, 0, "", "0");
  LetEventsRun();
}

void WordBankSteps::ReportUseAndRelease() {
  // The usage log cleans the account number it is given; the learner's own
  // stays as it is.
  QString pno = App().account.UserPno;
  UpdateUserAct(pno, App().handoff.WordBankMode);
  Prompts().closeForm();
  LetEventsRun();
  view_.SetWindowEnabled(true);
}

void WordBankSteps::NoAnswer() {
  timer_.Stop();
  Prompts().MessageBox("24", 1, "OK", "1");
  Prompts().closeForm();
}

void WordBankSteps::NotFound() {
  view_.SetCollectEnabled(false);
  Prompts().MessageBox("51", 1, "OK", "1");
}

void WordBankSteps::Finish() {
  view_.SetWindowEnabled(true);
  LetEventsRun();
  view_.ShowSearchButtons(true);
}

bool ReachedTicks(const EngineWaitTimer& timer, int ticks) {
  // Elapsed time is the full limit less what remains, in 64 bits so the products cannot overflow
  // an int. With a 1000 ms interval and `ticks` 5, a wait 5000 ms old is over even if 3 ticks were
  // counted.
  const qint64 interval = timer.IntervalMs();
  const qint64 elapsed = qint64(EngineWaitTimer::kTickLimit) * interval - timer.RemainingMs();
  return timer.EngineWaitTicks() >= ticks || elapsed >= qint64(ticks) * interval;
}

}  // namespace vm
