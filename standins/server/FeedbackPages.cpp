// The feedback form's pages: p_feedback.asp keeps what a learner reports
// about the result of a checked sentence, and m_service_mail.asp is the web
// site's service page that the feedback window shows in its strip.
#include "platform/Database.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// The fields of the posted form, in the order the program sends them.
const char* const kFeedbackFields[] = {"pno", "errcode", "sentence", "remarks", "email"};

PageReply shortPage(const QString& text, int status = 200) {
  PageReply reply = PageReply::Html(
      "<html><head><meta http-equiv='Content-Type' content='text/html; charset=big5'>"
      "<title></title></head><body><p>" +
      text.toHtmlEscaped() + "</p></body></html>");
  reply.status = status;
  return reply;
}

// The answer is shown in a control the learner does not see; only its
// status tells a reader whether the feedback was kept.
PageReply storeFeedback(PageContext& context, const FormRequest& request) {
  if (request.Value("remarks").trimmed().isEmpty())
    return shortPage(QStringLiteral(u"沒有收到您的說明。"), 400);
  QVariantList values;
  for (const char* field : kFeedbackFields) values << request.Value(field);
  values << context.Now().toString("yyyy-MM-dd HH:mm:ss");
  if (!context.Db().Exec("INSERT INTO feedback (pno, errcode, sentence, remarks, email, received) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       values)) {
    return shortPage(QStringLiteral(u"伺服器暫時無法保存您的意見。"), 500);
  }
  return shortPage(QStringLiteral(u"您的意見已經收到，謝謝！"));
}

const char kServiceMailHtml[] = R"(<html><head>
<meta http-equiv='Content-Type' content='text/html; charset=big5'>
<title></title>
<style>
body { font-family: sans-serif; font-size: 12px; margin: 6px; color: #333; background: #FAF4ED; }
b { color: #2c5d8f; }
</style></head><body>
<b>客服信箱</b>：對於檢查結果有任何疑問，請在上方寫下您的說明後送出；
需要回覆時請留下您的 e-mail，我們會儘快與您聯絡。
</body></html>)";

PageReply serviceMail(PageContext&, const FormRequest&) {
  return PageReply::Html(QString::fromUtf8(kServiceMailHtml));
}

}  // namespace

void RegisterFeedbackPages(PageTable& table) {
  table.AddSchema(
      "CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY AUTOINCREMENT, pno TEXT, "
      "errcode TEXT, sentence TEXT, remarks TEXT, email TEXT, received TEXT)");
  table.AddPost("p_feedback.asp", storeFeedback);
  Page service;
  service.name = "m_service_mail.asp";
  service.handler = serviceMail;
  service.acceptsPost = false;
  service.acceptsGet = true;
  service.checksKey = false;  // the window's strip opens it by its address
  table.Add(service);
}

}  // namespace vm::standin
