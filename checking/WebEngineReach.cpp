#include "checking/WebEngineReach.h"

#include "checking/EngineWaitTimer.h"
#include "startup/RequestBudget.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/WebEngineLocator.h"

namespace vm {

WebEngineReach ReachWebEngine(const EngineWaitTimer& timer, bool findFirst,
                              const QString& detailMessageId) {
  // No request may outlast what is left of the wait, and once it is spent
  // none is sent: the search for the engine's address, which asks again and
  // again, then ends at once instead of asking the learner about an engine
  // that was given no time.
  const RequestBudget withinTheWait(Deadline(timer.RemainingMs()));
  if (findFirst) {
    const WebEngineSearch search = FindWebEngine();
    if (search == WebEngineSearch::Ended) return WebEngineReach::ProgramEnding;
    if (search != WebEngineSearch::Found) return WebEngineReach::NotReached;
  }
  if (!IsWebEngineOnline(false)) return WebEngineReach::NotReached;

  Environment& env = App().env;
  if (env.ShowDetailMessage && !detailMessageId.isEmpty()) {
    App().wait.MessageDetailText = env.WebEngineRoot;
    Prompts().ProgressMsgBox(detailMessageId, 0, "", "0");
    LetEventsRun();
  }
  return WebEngineReach::Reached;
}

}  // namespace vm
