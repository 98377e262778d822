#include "records/lookup/WebWordBankClient.h"

#include "checking/EngineWaitTimer.h"
#include "checking/ScopedRequestDeadline.h"
#include "checking/WebEngineClient.h"
#include "checking/WebEngineReach.h"
#include "platform/WaitUntil.h"
#include "records/lookup/CollectItems.h"
#include "records/lookup/WordBankSteps.h"
#include "records/lookup/WordBankView.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"
#include "startup/TextUtils.h"

namespace vm {

WebWordBankClient::WebWordBankClient(WordBankSteps& steps) : steps_(steps) {}

void WebWordBankClient::PassEngineCheckWBankWeb(const QString& query) {
  // A question from the suggestion pop-up is asked and logged as "similar".
  QString& mode = App().handoff.WordBankMode;
  const bool fromPopup = mode == QLatin1String("similar_2");
  if (fromPopup) mode = QStringLiteral("similar");

  EngineWaitTimer& timer = steps_.Timer();
  steps_.HideButtons();
  timer.Start();
  steps_.BeginWait("10002");
  result_.clear();
  for (;;) {
    const Round round = AskOnce(query);
    if (round == Round::Answered) break;
    if (round == Round::ProgramEnding) {
      timer.Stop();
      Prompts().closeForm();
      steps_.Finish();
      return;
    }
    if (timer.TimedOut()) {
      steps_.NoAnswer();
      steps_.Finish();
      return;
    }
    // Events run for a short pause: the server is not asked again at once.
    WaitUntil([&timer] { return timer.TimedOut(); }, WebEngineClient::kRoundPauseMs);
  }
  timer.Stop();
  steps_.ReportUseAndRelease();
  ShowAnswer(fromPopup);
  steps_.Finish();
}

WebWordBankClient::Round WebWordBankClient::AskOnce(const QString& query) {
  const EngineWaitTimer& timer = steps_.Timer();
  const WebEngineReach reach = ReachWebEngine(timer, true, "10002");
  if (reach == WebEngineReach::ProgramEnding) return Round::ProgramEnding;
  if (reach != WebEngineReach::Reached) return Round::NoAnswer;

  Environment& env = App().env;
  if (env.ShowDetailMessage) {
    steps_.View().SetCaption(env.WebEngineRoot);
    LetEventsRun();
  }
  // The request layer encodes the query as every form value; a failed
  // request counts as an engine that has not answered yet. No request may
  // outlast what is left of the wait.
  const std::optional<QString> reply = RequestWithin(timer.RemainingMs(), [&] {
    return SendServerRequest(env.WebEngineRoot + kWordBankPage, {{"para", query}});
  });
  if (!reply || !reply->startsWith(QLatin1String("OK_"))) return Round::NoAnswer;
  result_ = TrimBlanks(reply->mid(3));
  return Round::Answered;
}

void WebWordBankClient::ShowAnswer(bool fromPopup) {
  if (result_.isEmpty() || result_.contains(kWordBankNotFound)) {
    steps_.NotFound();
    return;
  }
  const QString mode = App().handoff.WordBankMode;
  if (mode == QLatin1String("collo")) {
    steps_.View().ShowCollocations(WebAnswerItems(result_));
  } else if (mode == QLatin1String("similar")) {
    steps_.View().ShowSimilarWordsPage(BuildSimilarWordsPage(WebAnswerItems(result_), fromPopup));
    LetEventsRun();
  }
}

}  // namespace vm
