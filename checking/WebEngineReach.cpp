#include "checking/WebEngineReach.h"

#include "checking/EngineWaitTimer.h"
#include "checking/ScopedRequestDeadline.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/WebEngineLocator.h"

namespace vm {

WebEngineReach ReachWebEngine(const EngineWaitTimer& timer, bool findFirst,
                              const QString& detailMessageId) {
  // No request may outlast what is left of the wait.
  auto withinWait = [&timer](const auto& request) {
    return RequestWithin(timer.RemainingMs(), request);
  };
  if (findFirst) {
    const WebEngineSearch search = withinWait(FindWebEngine);
    if (search == WebEngineSearch::Ended) return WebEngineReach::ProgramEnding;
    if (search != WebEngineSearch::Found) return WebEngineReach::NotReached;
  }
  if (!withinWait([] { return IsWebEngineOnline(false); })) return WebEngineReach::NotReached;

  Environment& env = App().env;
  if (env.ShowDetailMessage && !detailMessageId.isEmpty()) {
    App().wait.MessageDetailText = env.WebEngineRoot;
    Prompts().ProgressMsgBox(detailMessageId, 0, "", "0");
    LetEventsRun();
  }
  return WebEngineReach::Reached;
}

}  // namespace vm
