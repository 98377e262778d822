#include "checking/WebEngineClient.h"

#include "checking/CheckSteps.h"
#include "checking/EngineCheckCode.h"
#include "checking/EngineWaitTimer.h"
#include "checking/MainBarView.h"
#include "checking/ScopedRequestDeadline.h"
#include "checking/SentenceRecords.h"
#include "checking/WebEngineExchange.h"
#include "checking/WebEngineReach.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {

WebEngineClient::WebEngineClient(CheckSteps& steps) : steps_(steps) {}

void WebEngineClient::PassStringToEngineWeb() {
  const std::optional<QString> sentence = steps_.TakeSentence();
  if (!sentence) return;
  // The web engine does not read the exchange file: a check goes on when it
  // could not be written (its row then meets the full disk and says so).
  steps_.BeginChecking(*sentence);
  App().handoff.ChineseQuery.clear();
  const QString checkCode = MakeEngineCheckCode();

  EngineWaitTimer& timer = steps_.Timer();
  answer_.reset();
  timer.Start();
  for (;;) {
    const Round round = AskOnce(*sentence, checkCode);
    if (round == Round::Answered) break;
    if (round == Round::ProgramEnding) {
      steps_.Stop(true);
      return;
    }
    if (timer.TimedOut()) {
      steps_.TimeOut(true);
      return;
    }
    WaitUntil([&timer] { return timer.TimedOut(); }, kRoundPauseMs);
  }
  timer.Stop();
  // An answer with a code this client does not know, or without the fields
  // its code needs, cannot be stored or shown: the learner is told as on a
  // time-out, so the check never ends without a sign.
  if (!answer_) {
    steps_.TimeOut(true);
    return;
  }

  const EngineAnswer answer = *answer_;
  const bool essayChecking = App().handoff.EssayChecking;
  if (!essayChecking) steps_.View().NavigateSecondTab(App().env.WebEngineRoot + answer.pagePath);
  if (!StoreCheckedSentence(
          {answer.resultCode, *sentence, answer.markedSentence, answer.errorCodeText}))
    TellSentenceNotStored();
  steps_.SetResultWord(answer.resultCode);
  if (!essayChecking) {
    OfferSuggestions(answer);
    steps_.MarkForSyncAndCloseProgress();
  }
  steps_.ColourAndRelease(answer.resultCode);
  Prompts().closeForm();
  LetEventsRun();
}

WebEngineClient::Round WebEngineClient::AskOnce(const QString& sentence, const QString& checkCode) {
  const EngineWaitTimer& timer = steps_.Timer();
  const WebEngineReach reach = ReachWebEngine(timer, true, "3000");
  if (reach == WebEngineReach::ProgramEnding) return Round::ProgramEnding;
  if (reach != WebEngineReach::Reached) return Round::NoAnswer;
  // A request that fails counts as an engine that has not answered yet; it
  // may not outlast what is left of the wait.
  const std::optional<QString> reply =
      RequestWithin(timer.RemainingMs(), [&] { return SendWebCheck(sentence, checkCode); });
  if (!reply || !IsWebEngineAnswer(*reply)) return Round::NoAnswer;
  answer_ = ParseWebEngineAnswer(*reply);
  return Round::Answered;
}

void WebEngineClient::OfferSuggestions(const EngineAnswer& answer) {
  const bool collocations = HasSuggestions(answer.collocations);
  const bool similarWords = HasSuggestions(answer.similarWords);
  if (!collocations && !similarWords) return;
  MainBarView& view = steps_.View();
  view.ShowSuggestWindow();
  // The pop-up then shows exactly the tabs that get items.
  view.HideSuggestTabs();
  LetEventsRun();
  if (collocations) view.ShowSuggest("COL", answer.collocations, SuggestListOrigin::WebEngine);
  if (similarWords) view.ShowSuggest("SYN", answer.similarWords, SuggestListOrigin::WebEngine);
}

}  // namespace vm
