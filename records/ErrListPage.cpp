#include "records/ErrListPage.h"

#include <QStringList>
#include <QUrl>

#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The value of an event or link attribute: a call with one quoted text,
// e.g. javascript:extendArea('AR');
QString scriptCall(const QString& before, const QString& text, const QString& after) {
  return QLatin1Char('"') + HtmlText(before + ScriptQuotedText(text) + after) + QLatin1Char('"');
}

// The page's two functions: a category's code table opened or folded with
// its folder picture, and the highlighted code cell.
QString script() {
  const QStringList lines{
      "<script>",
      "     oldSelectTD = '';",
      "function extendArea(pCode) {",
      "  var area = document.getElementById('div' + pCode);",
      "  var off = document.getElementById('imgoff' + pCode);",
      "  var on = document.getElementById('imgon' + pCode);",
      "  if (!area || !off || !on) return;",
      "  var opening = area.style.display == 'none';",
      "  area.style.display = opening ? 'inline' : 'none';",
      "  off.style.display = opening ? 'none' : 'inline';",
      "  on.style.display = opening ? 'inline' : 'none';",
      "}",
      "function selectTD(pTDCode) {",
      "  var cell;",
      "  if (oldSelectTD != '' && (cell = document.getElementById(oldSelectTD)))",
      "    cell.style.background = '#585858';",
      "  if (pTDCode != '' && (cell = document.getElementById(pTDCode)))",
      "    cell.style.background = '#000000';",
      "  oldSelectTD = pTDCode;",
      "}",
      "</script>",
  };
  return lines.join(kCrLf) + kCrLf;
}

QString categoryRows(const ErrCategoryCount& category, const ErrListPagePictures& pictures) {
  const QString id = HtmlText(category.id);
  const QStringList lines{
      "<tr><td onclick=\"javascript:selectTD('');\" align='left' colspan='2' width='100%'>",
      "<a style='text-decoration: none;' href=" +
          scriptCall("javascript:extendArea('", category.id, "');") +
          " onclick=" + scriptCall("document.location.href='", kClearRemark, "';") + ">",
      "<img id = 'imgoff" + id + "' src='" + HtmlText(pictures.folderOff) +
          "' border='0' style='display:inline;'>",
      "<img id = 'imgon" + id + "' src='" + HtmlText(pictures.folderOn) +
          "' border='0' style='display:none;'>",
      "<font style='font-family: Arial; font-size: 14px; color: #FFCC00'>" +
          HtmlText(category.name) + "</font>",
      "&nbsp;&nbsp;&nbsp;&nbsp;<font style='font-family: Arial; font-size: 14px; color: "
      "#FFCC00'>" +
          GroupedCount(category.count) + "</font>",
      "</a>",
      "</td>",
      "</tr>",
      "<tr><td align='left' colspan='2' width='100%'>",
      "<table width='100%' id='div" + id + "' style='display:none;'>",
  };
  return lines.join(kCrLf) + kCrLf;
}

QString codeRows(const ErrCodeCount& code) {
  // The cell's id and the highlight's look-up use the same spelling: the
  // browser matches ids exactly.
  const QString cellId = QStringLiteral("td_") + code.code;
  const QStringList lines{
      "<tr>",
      "<td width='5%'></td>",
      "<td id='" + HtmlText(cellId) + "' onclick=" +
          scriptCall("javascript:selectTD('", cellId, "');") + " width='95%' align='left'>",
      "<a style='text-decoration: none;' href='javascript:;' ondblclick=" +
          scriptCall("document.location.href='", ErrCodeLink(kErrCodeCommand, code.code), "';") +
          " onclick=" +
          scriptCall("document.location.href='", ErrCodeLink(kErrCodeRemark, code.code), "';") +
          ">",
      "<font style='font-family: Arial; font-size: 12px; color: #FFFFFF'>" +
          HtmlText(code.outline) + "</font>",
      "</a>",
      "&nbsp;&nbsp;&nbsp;&nbsp;<font style='font-family: Arial; font-size: 12px; color: "
      "#FFCC00'>" +
          GroupedCount(code.count) + "</font>",
      "</td>",
      "</tr>",
  };
  return lines.join(kCrLf) + kCrLf;
}

}  // namespace

QString BuildErrListPage(const std::vector<ErrCategoryCount>& categories,
                         const ErrListPagePictures& pictures) {
  QString page = GetHtmlFrame("HEADER", "");
  page += script();
  page +=
      "<body scroll='auto'  ONDRAGSTART='window.event.returnValue=false' "
      "ONCONTEXTMENU='window.event.returnValue=false' onSelectStart='event.returnValue=false'>" +
      kCrLf;
  page += "<div align='center'>" + kCrLf;
  page += "<table border='0' width='99%' id='table1'>" + kCrLf;
  for (const ErrCategoryCount& category : categories) {
    page += categoryRows(category, pictures);
    for (const ErrCodeCount& code : category.codes) page += codeRows(code);
    page += "</table>" + kCrLf;
    page += "</td></tr>" + kCrLf;
  }
  page += "</table>" + kCrLf;
  page += GetHtmlFrame("FOOTER", "");
  return page;
}

QString ErrCodeLink(const char* scheme, const QString& code) {
  return QLatin1String(scheme) + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

ErrListLink ReadErrListLink(const QString& url) {
  const QLatin1String command(kErrCodeCommand);
  const QLatin1String remark(kErrCodeRemark);
  if (url.startsWith(command)) return {ErrListLink::Kind::ShowSentences, url.mid(command.size())};
  if (url == QLatin1String(kClearRemark)) return {ErrListLink::Kind::ClearChoice, QString()};
  if (url.startsWith(remark)) return {ErrListLink::Kind::ChooseCode, url.mid(remark.size())};
  return {};
}

}  // namespace vm
