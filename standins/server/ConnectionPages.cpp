// Reachability and the web engine's address.
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// "ONLINE", the separator "_" and the server's date and time, which the
// program keeps as the server's date (the close procedure purges by it).
PageReply getConn(PageContext& context, const FormRequest&) {
  if (!context.settings.serverOnline) return PageReply::Text(kOffline);
  return PageReply::Text(QString(kOnline) + "_" + context.Now().toString("yyyy-MM-dd HH:mm:ss"));
}

PageReply webEngineConn(PageContext& context, const FormRequest&) {
  return PageReply::Text(context.settings.webEngineOnline ? kOnline : kOffline);
}

// The web engine is served by this same server unless a test names another.
PageReply webEngineGet(PageContext& context, const FormRequest&) {
  const QString root =
      context.settings.webEngineRoot.isEmpty() ? context.ownRoot : context.settings.webEngineRoot;
  return PageReply::Text(kOk + root);
}

}  // namespace

void RegisterConnectionPages(PageTable& table) {
  table.AddPost("p_getconn.asp", getConn);
  table.AddPost("p_passWebEngine_conn.asp", webEngineConn);
  table.AddPost("p_all_webengine_get.asp", webEngineGet);
}

}  // namespace vm::standin
