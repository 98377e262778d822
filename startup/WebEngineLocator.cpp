/*
 * Finds the web engine in two steps: the publisher names an address, then that address is asked
 * whether it is online. FindWebEngine stores each address in the shared WebEngineRoot before the
 * probe, since IsWebEngineOnline reads it from there. The two functions call each other; the
 * probe's false argument keeps the search from starting itself again.
 */
#include "startup/WebEngineLocator.h"

#include "platform/HttpClient.h"
#include "startup/AppState.h"
#include "startup/ProgramEnd.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

constexpr int kTriesBeforeAsking = 10;

}  // namespace

std::optional<QString> GetWebEngineUrl(const QString& root) {
  const std::optional<QString> reply = SendServerRequest(root + "p_all_webengine_get.asp");
  if (!reply) return std::nullopt;
  if (!reply->startsWith(QStringLiteral("OK"))) return QString();
  const QString url = QString(*reply).remove(QStringLiteral("OK_")).trimmed();
  return IsHttpUrl(url) ? url : QString();
}

WebEngineSearch FindWebEngine() {
  Environment& env = App().env;
  int tries = 0;
  for (;;) {
    const std::optional<QString> url = GetWebEngineUrl(env.WebEnginePublisherRoot);
    // A failed request ends the search at once, without using up the remaining tries.
    if (!url) {
      env.WebEngineRoot.clear();
      return WebEngineSearch::Failed;
    }
    env.WebEngineRoot = *url;
    ++tries;
    if (!env.WebEngineRoot.isEmpty() && IsWebEngineOnline(false)) return WebEngineSearch::Found;
    if (tries < kTriesBeforeAsking) continue;
    if (Prompts().MessageBox("16001", 2, "OK_CANCEL", "2") != "OK") {
      // WebEngineRoot keeps the last address tried here.
      EndProgramNow();
      return WebEngineSearch::Ended;
    }
    tries = 0;
  }
}

bool IsWebEngineOnline(bool findFirst) {
  if (findFirst && FindWebEngine() != WebEngineSearch::Found) return false;
  const std::optional<QString> reply =
      SendServerRequest(App().env.WebEngineRoot + "p_passWebEngine_conn.asp");
  return reply && reply->startsWith(QStringLiteral("ONLINE"));
}

}  // namespace vm
