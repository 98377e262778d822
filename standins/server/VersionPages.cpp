// The program's versions and the publisher's news.
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// "vlm": the current version; "big": the last version that needs a new
// installation. The program compares them as text with its own version.
PageReply getVersion(PageContext& context, const FormRequest& request) {
  const QString type = request.Value("type");
  if (type == "vlm") return PageReply::Text(context.settings.vlmVersion);
  if (type == "big") return PageReply::Text(context.settings.bigVersion);
  return PageReply::Text(kErrParam);
}

// "OK_" and the news page's address when there is news for the product.
PageReply publisherNews(PageContext& context, const FormRequest& request) {
  if (request.Value("softcode") != "vlm" || context.settings.newsAddress.isEmpty())
    return PageReply::Text("NO_NEWS");
  return PageReply::Text(kOk + context.settings.newsAddress);
}

}  // namespace

void RegisterVersionPages(PageTable& table) {
  table.AddPost("p_getversion.asp", getVersion);
  table.AddPost("p_publisher_news.asp", publisherNews);
}

}  // namespace vm::standin
