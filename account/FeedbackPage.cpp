#include "account/FeedbackPage.h"

#include <QStringList>

#include "startup/AppState.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

QString hiddenField(const QString& name, const QString& value) {
  return "<input type='HIDDEN' name='" + name + "' value='" + HtmlAttributeText(value) + "'>";
}

}  // namespace

QString HtmlAttributeText(const QString& text) {
  // Line ends as references: the page's parser would turn a CR LF written as
  // it stands into a lone LF.
  return text.toHtmlEscaped()
      .replace(QLatin1Char('\''), QStringLiteral("&#39;"))
      .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
      .replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
}

QString BuildFeedbackPage(const FeedbackSource& source, const QString& remark,
                          const QString& address) {
  const QStringList lines{
      "<html>",
      "<head>",
      "<meta http-equiv='Content-Language' content='zh-tw'>",
      "<meta http-equiv='Content-Type' content='text/html; charset=big5'>",
      "<title></title>",
      "</head>",
      "<body>",
      "<form name='frmPost' method='POST' action='" +
          HtmlAttributeText(App().env.ServerUrlRoot + "p_feedback.asp") + "'>",
      hiddenField("key", ClientKey()),
      hiddenField("pno", App().account.UserPno),
      hiddenField("errcode", source.errcode),
      hiddenField("sentence", source.sentence),
      hiddenField("remarks", remark),
      hiddenField("email", address),
      "</body>",
      "</html>",
  };
  return lines.join("\r\n") + "\r\n";
}

}  // namespace vm
