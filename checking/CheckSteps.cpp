/*
 * Carries one sentence check from the input box to its end, while the caller runs the engine in
 * between. TakeSentence comes first and its text goes to BeginChecking, which disables the bar.
 * After that either Stop, directly or through TimeOut or ExchangeFileNotWritten, or
 * ColourAndRelease has to run, since of these steps only they enable the bar again. The outcome
 * travels in App().handoff, whose EssayChecking flag also decides how the progress box is treated.
 */
#include "checking/CheckSteps.h"

#include "checking/EngineAnswer.h"
#include "checking/EngineWaitTimer.h"
#include "checking/InputText.h"
#include "checking/LocalEngineRun.h"
#include "checking/MainBarView.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {

void MarkNeedSync() {
  const QString& setupFile = App().env.SetupFilePath;
  // Enter has set the mark already before most checks: setup.set is rewritten
  // (and flushed to the disk) only when the mark is not there.
  if (ReadWriteSetFile(setupFile, "R", "NeedSync") == QLatin1String("Y")) return;
  ReadWriteSetFile(setupFile, "W", "NeedSync", "Y");
}

CheckSteps::CheckSteps(MainBarView& view, EngineWaitTimer& timer) : view_(view), timer_(timer) {}

std::optional<QString> CheckSteps::TakeSentence() {
  view_.SetInputText(NormaliseSentenceText(view_.InputText()));
  // Read back from the box, so the sentence checked is the one the learner sees.
  const QString sentence = view_.InputText();
  if (IsAsciiText(sentence)) return sentence;
  Prompts().MessageBox("13001", 1, "OK", "0");
  view_.FocusInput();
  return std::nullopt;
}

bool CheckSteps::BeginChecking(const QString& sentence) {
  view_.SetEnabled(false);
  EngineHandoff& handoff = App().handoff;
  // During an essay check these fields stay as they are, so the position and the texts carry over
  // from one sentence to the next.
  if (!handoff.EssayChecking) {
    handoff.CurrentEssayId.clear();
    handoff.CurrentWorkId.clear();
    handoff.CurrentWorkTitle.clear();
    handoff.EssayOrgText.clear();
    handoff.EssayNewText.clear();
    handoff.EssayWorkText.clear();
    handoff.CurrentSentence.clear();
    handoff.EssayPos = 1;
    handoff.EssayFinished = false;
    Prompts().ProgressMsgBox("3000", 0, "", "0");
    LetEventsRun();
  }
  return ResetEngineSettingsFor(sentence);
}

void CheckSteps::ExchangeFileNotWritten(bool closeDuringEssay) {
  TellExchangeFileNotWritten();
  Stop(closeDuringEssay);
}

void CheckSteps::TimeOut(bool closeDuringEssay) {
  // Stopped before the message, so that no tick is counted while the box is open; Stop repeating
  // it does no harm.
  timer_.Stop();
  Prompts().MessageBox("39", 1, "OK", "1");
  Stop(closeDuringEssay);
}

void CheckSteps::Stop(bool closeDuringEssay) {
  timer_.Stop();
  App().handoff.EngineResult = QStringLiteral("STOP");
  if (closeDuringEssay || !App().handoff.EssayChecking) {
    Prompts().closeForm();
    LetEventsRun();
  }
  view_.SetEnabled(true);
}

void CheckSteps::SetResultWord(const QString& resultCode) {
  if (const std::optional<QString> word = ResultWordOf(resultCode)) {
    App().handoff.EngineResult = *word;
  }
}

void CheckSteps::MarkForSyncAndCloseProgress() {
  MarkNeedSync();
  Prompts().closeForm();
  LetEventsRun();
}

void CheckSteps::ColourAndRelease(const QString& resultCode) {
  view_.SetInputSelColor(resultCode == QLatin1String("0") ? kCorrectColour : kMistakeColour);
  LetEventsRun();
  // Enabled before the focus moves, because a disabled Qt widget cannot take it.
  view_.SetEnabled(true);
  view_.FocusHiddenBox();
  LetEventsRun();
}

}  // namespace vm
