/*
 * Runs one word-bank look-up at a time and picks the web or the local client for it from the
 * environment switch. Both clients work through the same steps object, which is declared first and
 * so exists before they take their reference to it.
 */
#include "records/lookup/WordBankEngine.h"

#include "startup/AppState.h"

namespace vm {

WordBankEngine::WordBankEngine(WordBankView& view, EngineWaitTimer& timer)
    : steps_(view, timer), local_(steps_), web_(steps_) {}

bool WordBankEngine::PassEngineCheckWBank(const QString& query) {
  if (busy_) return false;
  busy_ = true;
  if (App().env.UseWebEngineWbank)
    web_.PassEngineCheckWBankWeb(query);
  else
    local_.PassEngineCheckWBankLocal(query);
  busy_ = false;
  return true;
}

}  // namespace vm
