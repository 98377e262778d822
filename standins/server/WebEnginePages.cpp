// The web checking engine: p_passWebEngine.asp checks a sentence and keeps
// its result page, which the browser window then opens by address under
// engine_result/; p_decode.asp turns the local engine's scrambled result
// page back into the readable page.
#include <QRandomGenerator>
#include <QRegularExpression>

#include "checking/EngineCheckCode.h"
#include "checking/ResultScrambler.h"
#include "platform/Database.h"
#include "standins/engine/ResultPage.h"
#include "standins/engine/SentenceChecker.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// A call without this program's check code is refused; the client then
// waits as for an engine that has not answered.
constexpr char kErrCheckCode[] = "ERR_CHECKCODE";
const QString kResultFolder = QStringLiteral("engine_result/");
// The newest result pages kept; older ones are dropped as new ones come.
constexpr int kKeptPages = 1000;

QString ListField(const QStringList& items) {
  return items.isEmpty() ? QStringLiteral("0") : items.join(QStringLiteral("<@>"));
}

QString NewPageName() {
  return QString("%1.htm").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
}

bool KeepPage(PageContext& context, const QString& name, const QString& html) {
  return context.Db().Transaction([&] {
    return context.Db().Exec("insert into engine_pages (name, page) values (?, ?)", {name, html}) &&
           context.Db().Exec(
               "delete from engine_pages where rowid not in "
               "(select rowid from engine_pages order by rowid desc limit ?)",
               {kKeptPages});
  });
}

// Fields after "OK_", split by "#": the result code; for a correct sentence
// "0", the page's path, the collocations and the similar words (items joined
// by "<@>", "0" for none); otherwise the error code, the page's path and the
// sentence with the wrong parts between "*".
PageReply passWebEngine(PageContext& context, const FormRequest& request) {
  if (!IsValidEngineCheckCode(request.Value("p3"))) return PageReply::Text(kErrCheckCode);
  const QString sentence = request.Value("s");
  if (sentence.trimmed().isEmpty()) return PageReply::Text(kErrParam);

  const engine::CheckResult result = engine::CheckSentence(sentence);
  const QString name = NewPageName();
  if (!KeepPage(context, name, engine::BuildResultPage(result))) return PageReply::Text(kErrServer);
  const QString path = kResultFolder + name;

  const int code = result.resultCode();
  QStringList fields{QString::number(code)};
  if (code == engine::kPass) {
    fields << "0" << path << ListField(result.collocations) << ListField(result.similarWords);
  } else {
    // One code only: the reply's fields are themselves split by "#".
    fields << result.errorCodeText().section('#', 0, 0) << path << result.markedSentence();
  }
  return PageReply::Text(kOk + fields.join('#'));
}

PageReply resultPage(PageContext& context, const FormRequest& request) {
  static const QRegularExpression pageName("^[0-9a-f]{16}\\.htm$");
  const QString name = request.page.mid(kResultFolder.size());
  if (!pageName.match(name).hasMatch()) return PageReply::NotFound();
  const QVariant html =
      context.Db().FirstField("select page from engine_pages where name = ?", {name});
  if (!html.isValid()) return PageReply::NotFound();
  return PageReply::Html(html.toString());
}

// The field `code` holds the scrambled page; the answer is the page itself.
PageReply decode(PageContext&, const FormRequest& request) {
  const std::optional<QByteArray> page = UnscrambleToBig5(request.Value("code"));
  if (page) return PageReply::Bytes(*page, "text/html; charset=big5");
  PageReply reply = PageReply::Html(
      QString::fromUtf8("<html><head><meta http-equiv='Content-Type' content='text/html; "
                        "charset=big5'><title>分析結果</title></head><body><p>"
                        "無法顯示這個句子的分析結果，請再檢查一次。</p></body></html>"));
  reply.status = 400;
  return reply;
}

}  // namespace

void RegisterWebEnginePages(PageTable& table) {
  table.AddSchema("CREATE TABLE IF NOT EXISTS engine_pages (name TEXT PRIMARY KEY, page TEXT)");
  table.AddPost("p_passWebEngine.asp", passWebEngine);
  table.AddPost("p_decode.asp", decode);
  table.AllowLargeBodies("p_decode.asp");  // a whole engine page
  Page results;
  results.name = kResultFolder;
  results.handler = resultPage;
  results.acceptsPost = false;
  results.acceptsGet = true;
  results.checksKey = false;  // the browser window opens it by its address
  table.Add(results);
}

}  // namespace vm::standin
