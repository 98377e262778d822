/*
 * Renders a check result as an HTML page: the sentence with its marked parts, a verdict, and a
 * numbered list of explanations. The body is put together first and then wrapped by the frame,
 * which can also wrap a body from elsewhere. Sentence text and suggestions are escaped piece by
 * piece as they enter the markup. The file form converts the finished page to code page 950.
 */
#include "standins/engine/ResultPage.h"

#include <algorithm>

#include "platform/Cp950.h"
#include "standins/engine/ErrorCatalogue.h"

namespace vm::engine {
namespace {

QString CategoryNameOf(const QString& code) {
  // The id is matched as a prefix: "SP001" begins with "SP" and gets that category's name. A code
  // that fits no category gives an empty name.
  for (const ErrorCategory& category : ErrorCategories()) {
    if (code.startsWith(category.id)) return category.name;
  }
  return QString();
}

QString MarkedSentenceHtml(const CheckResult& result) {
  std::vector<const Finding*> marked;
  for (const Finding& f : result.findings) {
    if (f.length > 0) marked.push_back(&f);
  }
  // Left to right, unlike markedSentence(), because this text is appended and not inserted into.
  std::sort(marked.begin(), marked.end(),
            [](const Finding* a, const Finding* b) { return a->start < b->start; });
  QString html;
  // The first character not yet written. For "he go home" with "go" at 3, "he " and the span are
  // written, `at` becomes 5, and " home" follows after the loop. Marked parts must not overlap, or
  // text would appear twice.
  int at = 0;
  for (const Finding* f : marked) {
    html += result.sentence.mid(at, f->start - at).toHtmlEscaped();
    html += "<span class='mark'>" + f->word.toHtmlEscaped() + "</span>";
    at = f->start + f->length;
  }
  html += result.sentence.mid(at).toHtmlEscaped();
  return html;
}

QString Verdict(const CheckResult& result) {
  // Counts findings that mark nothing too, and warnings along with errors: one error and one
  // warning read as 2 problems.
  const int count = static_cast<int>(result.findings.size());
  switch (result.resultCode()) {
    case kPass:
      return kNoErrorText + QString::fromUtf8("。");
    case kWarning:
      return QString::fromUtf8("本句子有 %1 個地方需要注意，請參考下列說明：").arg(count);
    default:
      return QString::fromUtf8("本句子有 %1 個問題，請參考下列說明：").arg(count);
  }
}

QString FindingHtml(const Finding& finding) {
  // Null for a code outside the catalogue; the code itself then serves as the heading and the
  // explanation is left out.
  const ErrorKind* kind = FindErrorKind(finding.code);
  QString html = "<li><span class='head'>[" + CategoryNameOf(finding.code).toHtmlEscaped() + "] " +
                 (kind ? kind->outline : finding.code).toHtmlEscaped() + "</span><br>\r\n";
  if (!finding.word.isEmpty()) {
    html += QString::fromUtf8("「") + finding.word.toHtmlEscaped() + QString::fromUtf8("」：");
  }
  if (kind) html += kind->explanation.toHtmlEscaped();
  if (!finding.suggestions.isEmpty()) {
    QStringList escaped;
    for (const QString& s : finding.suggestions) escaped << s.toHtmlEscaped();
    html += "<br>\r\n" + QString::fromUtf8("建議改為：") + "<span class='fix'>" +
            escaped.join(QString::fromUtf8("、")) + "</span>";
  }
  return html + "</li>\r\n";
}

}  // namespace

QString ResultPageFrame(const QString& body) {
  QString html;
  html += "<html>\r\n<head>\r\n";
  html += "<meta http-equiv='Content-Language' content='zh-tw'>\r\n";
  // Has to agree with the encoding ResultPageFileBytes() writes, or the Chinese text would be
  // misread.
  html += "<meta http-equiv='Content-Type' content='text/html; charset=big5'>\r\n";
  html += "<title>" + QString::fromUtf8("句子分析結果") + "</title>\r\n";
  html +=
      "<style>\r\n"
      "body { font-family: Arial, sans-serif; font-size: 14px; margin: 16px; }\r\n"
      ".sentence { font-family: Cambria, Georgia, serif; font-size: 18px; }\r\n"
      ".mark { color: #FF0000; font-weight: bold; text-decoration: underline; }\r\n"
      ".head { color: #004080; font-weight: bold; }\r\n"
      ".fix { color: #008000; font-weight: bold; }\r\n"
      "li { margin-bottom: 8px; }\r\n"
      "</style>\r\n</head>\r\n<body>\r\n";
  html += body;
  html += "</body>\r\n</html>\r\n";
  return html;
}

QString BuildResultPage(const CheckResult& result) {
  QString body;
  body += "<p class='sentence'>" + MarkedSentenceHtml(result) + "</p>\r\n";
  body += "<p>" + Verdict(result) + "</p>\r\n";
  if (!result.findings.empty()) {
    body += "<ol>\r\n";
    for (const Finding& f : result.findings) body += FindingHtml(f);
    body += "</ol>\r\n";
  }
  return ResultPageFrame(body);
}

QByteArray ResultPageFileBytes(const CheckResult& result) {
  return QByteArrayLiteral("\r\n") + ToCp950(BuildResultPage(result));
}

}  // namespace vm::engine
