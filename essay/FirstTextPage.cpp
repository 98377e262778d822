/*
 * Wraps the escaped essay text in a one-cell table between the shared page header and footer.
 */
#include "essay/FirstTextPage.h"

#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"

namespace vm {

QString BuildFirstTextPage(const QString& text) {
  const QString crLf = QStringLiteral("\r\n");
  QString html = GetHtmlFrame("HEADER", "#FFFFCC");
  html += "<body scroll='auto'>" + crLf;
  html += "<table width='100%' border='0'>" + crLf;
  html +=
      "<td width='100%' style='font-family: Cambria; font-size: 15px; color: #333333; "
      "font-weight:bold; line-height:150%;'>" +
      crLf;
  // Escaping comes before line breaks become tags; the other way round, those tags would show as
  // text.
  html += HtmlText(text).replace(crLf, QStringLiteral("<br>")) + crLf;
  html += "</td>" + crLf + "</table>" + crLf;
  html += GetHtmlFrame("FOOTER", "");
  return html;
}

}  // namespace vm
