#include "records/ErrSentencePage.h"

#include <memory>

#include "platform/Database.h"
#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"

namespace vm {

QString GetSentenceStyle(const QString& sentence) {
  // The blank closes the last segment; it is never shown.
  const QString t = sentence + QLatin1Char(' ');
  bool plain = true;
  QString result;
  QString segment;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('*') || i == t.size() - 1) {
      plain = !plain;
      if (plain)
        result += "<span style='background-color: #FFFFFF'>" + HtmlText(segment) + "</span>";
      else
        result += HtmlText(segment);
      segment.clear();
    } else {
      segment += t[i];
    }
  }
  return "<p style='margin-top:0px;margin-bottom:0px;'>" + result + "</p>";
}

QString BuildErrSentencePage(const QStringList& sentences, const QString& backgroundUrl) {
  QString page = GetHtmlFrame("HEADER", "YELLOW");
  page += "<body background='" + HtmlText(backgroundUrl) +
          "' style='background-attachment: fixed;' scroll='auto'  "
          "ONDRAGSTART='window.event.returnValue=false' "
          "ONCONTEXTMENU='window.event.returnValue=false' "
          "onSelectStart='event.returnValue=false'>\r\n";
  page += "<p><font face='Arial' size='4' style='line-height:150%;'>";
  for (const QString& sentence : sentences) page += GetSentenceStyle(sentence.trimmed());
  page += "</font></p>";
  page += GetHtmlFrame("FOOTER", "");
  return page;
}

std::optional<QStringList> ReadErrSentences(const QString& userDb, const QString& errcode) {
  const std::unique_ptr<Database> db = Database::Open(userDb);
  if (!db) return std::nullopt;
  const QueryResult rows = db->Query(
      QStringLiteral("SELECT sentence FROM errsentence WHERE upload <> 'D' AND errcode = ? "
                     "ORDER BY rowid"),
      {errcode});
  if (!rows.ok) return std::nullopt;
  QStringList sentences;
  for (const QVariantList& row : rows.rows) sentences << row.value(0).toString();
  return sentences;
}

}  // namespace vm
