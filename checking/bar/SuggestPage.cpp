/*
 * Builds the HTML page of one suggestion tab and reads back the choice made on it.
 * BuildSuggestPage writes the script, the hidden pictures, a radio row per suggestion and the OK
 * picture; script and markup are tied together by element ids, so an id changed in one must change
 * in the other. A choice navigates to a command link, which IsSuggestChoice recognises and
 * SuggestChoiceValue strips down to the value. Two small functions work out the pop-up's height.
 */
#include "checking/bar/SuggestPage.h"

#include <QStringList>
#include <algorithm>

#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The page's functions: select a row, choose a row, choose the selected row
// (the OK picture), and the OK picture's three looks. The value travels
// percent-encoded; the program reads the link decoded.
QString script() {
  // selectOptId stays empty until a row is clicked, and getSelect then does nothing, so OK without
  // a selection has no effect. encodeURIComponent keeps characters such as # or % in a value from
  // being read as part of the link.
  const QStringList lines{
      "<script>",
      "var selectOptId = '';",
      "function selectOpt(pId) {",
      "  document.getElementById(pId).checked = true;",
      "  selectOptId = pId;",
      "}",
      "function selectOptGo(pId) {",
      "  var opt = document.getElementById(pId);",
      "  opt.checked = true;",
      "  location.href = 'cmd:suggest:' + encodeURIComponent(opt.value);",
      "}",
      "function getSelect() {",
      "  if (selectOptId != '') selectOptGo(selectOptId);",
      "}",
      "function changeBtn(pIdx) {",
      "  document.getElementById('btnOK').src = document.getElementById('img_btnOK' + pIdx).src;",
      "}",
      "</script>",
  };
  return lines.join(kCrLf) + kCrLf;
}

QString row(int n, const SuggestRow& suggestion) {
  const QString id = "suggest" + QString::number(n);
  // Wrapped in double quotes because the id inside stands in single quotes: row 1 gives
  // "javascript:selectOpt('suggest1');".
  const QString select = "\"javascript:selectOpt('" + id + "');\"";
  const QString choose = "\"javascript:selectOptGo('" + id + "');\"";
  return "<table width='99%'><td width='20'>" + kCrLf + "<input type='radio' name='suggest' id='" +
         id + "' value='" + HtmlText(suggestion.value) + "' onclick=" + select +
         " ondblclick=" + choose + ">" + "</td><td width='95%'>" + kCrLf +
         "<a style='text-decoration: none;' href='javascript:;' onclick=" + select +
         " ondblclick=" + choose + ">" +
         "<font style='font-family: Arial; font-size: 13px; color: #000000; line-height:150%;'>" +
         HtmlText(suggestion.label) + "</font></a>" + kCrLf + "</td></table>" + kCrLf;
}

}  // namespace

QString BuildSuggestPage(const QList<SuggestRow>& rows, const SuggestPagePictures& pictures) {
  const QString offPicture = HtmlText(pictures.okOff);
  QString page = GetHtmlFrame("HEADER", "YELLOW");
  page += script();
  page += "<body background='" + HtmlText(pictures.background) +
          "' style='background-attachment: fixed;' scroll='auto'  "
          "ONDRAGSTART='window.event.returnValue=false' "
          "ONCONTEXTMENU='window.event.returnValue=false' "
          "onSelectStart='event.returnValue=false'>" +
          kCrLf;
  // changeBtn copies the address from these hidden pictures: 0 is normal, 1 hover, 2 pressed.
  page += "<p><div style='display:none;'>";
  page += "<img id='img_btnOK0' width='1' height='1' src='" + offPicture + "'>";
  page += "<img id='img_btnOK1' width='1' height='1' src='" + HtmlText(pictures.okOver) + "'>";
  page += "<img id='img_btnOK2' width='1' height='1' src='" + HtmlText(pictures.okOn) + "'>";
  page += "</div><font face='Arial' size='4' style='line-height:150%;'>";
  int n = 0;
  for (const SuggestRow& suggestion : rows) page += row(++n, suggestion);
  page += "<p align='center' style='margin-top:10px;margin-bottom:0px;'>";
  page += "<input type='image' id='btnOK' name='btnOK' src='" + offPicture +
          "' onmouseover='javascript:changeBtn(1);' onmouseout='javascript:changeBtn(0);' "
          "onmousedown='javascript:changeBtn(2);' onmouseup='javascript:changeBtn(0);' "
          "onclick='javascript:getSelect();'>";
  page += "</p>";
  page += GetHtmlFrame("FOOTER", "");
  return page;
}

bool IsSuggestChoice(const QString& url) { return url.contains(QLatin1String(kSuggestCommand)); }

QString SuggestChoiceValue(const QString& url) {
  // A link without the command comes back unchanged, so ask IsSuggestChoice first.
  return QString(url).remove(QLatin1String(kSuggestCommand));
}

qint32 SuggestHeightTwips(qint32 rows) {
  // Long lists cannot overflow: the pop-up's height is capped anyway.
  const qint64 height = 420LL * std::max<qint32>(rows, 0) + 2150;
  // Three rows give 420 * 3 + 2150 = 3410; a negative count is taken as 0 and gives 2150. The sum
  // is 64-bit because 420 times a large row count would overflow 32 bits.
  return static_cast<qint32>(std::min<qint64>(height, INT32_MAX));
}

double FittedSuggestHeight(double height, double minimumHeight, double twipsPerPixel) {
  const double maximum = suggest::kMaxHeightPixels * twipsPerPixel;
  if (height < minimumHeight) height = minimumHeight;
  // Applied last, so the maximum wins over a larger minimum. At 15 twips a pixel it is 450 * 15 =
  // 6750.
  if (height > maximum) height = maximum;
  return height;
}

}  // namespace vm
