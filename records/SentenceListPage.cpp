#include "records/SentenceListPage.h"

#include <QStringList>

#include "platform/Database.h"
#include "records/ListPage.h"
#include "records/RecordDates.h"
#include "startup/HtmlText.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One style for every row of the table: white Arial 15 px, the link turning
// yellow under the mouse.
const QString kStyle = QStringLiteral(
    "<style>\r\n"
    "table.sentences { table-layout: fixed; font-family: Arial; font-size: 15px; color: #FFCC00; "
    "}\r\n"
    "table.sentences td { height: 30px; vertical-align: top; text-align: left; }\r\n"
    "table.sentences td.box { text-align: center; }\r\n"
    "table.sentences a { text-decoration: none; color: #FFFFFF; }\r\n"
    "table.sentences a:hover { color: #FFFF00; }\r\n"
    "div.later { content-visibility: auto; }\r\n"
    "</style>\r\n");

// One handler for the whole list: a double-click on a sentence ticks its
// row and asks the window to check it again; a box ticked or unticked by
// hand is told to the window. addSentenceRows(listing, html)
// appends table rows when the page is still that listing's and answers
// whether it did. Each chunk of rows goes into a table of its own below the
// others, laid out only when it scrolls into view (until then it stands as
// a block of about its height): adding rows never lays out the rows shown
// again, and years of records come in within seconds.
const QString kScript = QStringLiteral(
    "<script>\r\n"
    "(function(){\r\n"
    "var last=document.getElementById('sentences');\r\n"
    "document.addEventListener('dblclick',function(e){\r\n"
    "var link=e.target.closest?e.target.closest('table.sentences a'):null;\r\n"
    "if(!link)return;\r\n"
    "var box=link.parentNode.parentNode.querySelector(\"input[type='checkbox']\");\r\n"
    "if(box)box.checked=true;\r\n"
    "document.location.href='%1';\r\n"
    "});\r\n"
    "document.addEventListener('change',function(e){\r\n"
    "if(e.target&&e.target.type==='checkbox')document.location.href='%4';\r\n"
    "});\r\n"
    "window.addSentenceRows=function(listing,html){\r\n"
    "if(listing!==%2)return false;\r\n"
    "var rows=html.split('</tr>').length-1;\r\n"
    "last.insertAdjacentHTML('afterend',\"<div class='later' style='contain-intrinsic-size: auto "
    "\"+rows*32+\"px'><table width='100%' border='0' "
    "class='sentences'>%3\"+html+'</table></div>');\r\n"
    "last=last.nextElementSibling;\r\n"
    "return true;};\r\n"
    "})();\r\n"
    "</script>\r\n");

// The two columns: the check box, then the sentence.
const QString kColumns = QStringLiteral("<col width='10%'><col width='90%'>");

void appendRow(QString& page, int n, const ListedSentence& row) {
  const QString rec = SentenceFieldName(n);
  const QString chk = CheckBoxName(n);
  // Written as character references where it could end a value or an
  // element, so that the value read back from the page is the whole
  // sentence.
  const QString sentence = HtmlText(row.sentence);
  page += QLatin1String("<tr><td class='box'><input type='HIDDEN' name='");
  page += rec;
  page += QLatin1String("' id='");
  page += rec;
  page += QLatin1String("' value=\"");
  page += sentence;
  page += QLatin1String("\"><input type='checkbox' name='");
  page += chk;
  page += QLatin1String("' id='");
  page += chk;
  page += QLatin1String("' value='");
  page += HtmlText(row.sid);
  page += QLatin1String("'></td><td><a href='javascript:;'>");
  page += sentence;
  page += QLatin1String("</a></td></tr>");
  page += kCrLf;
}

}  // namespace

QString SentenceFieldName(int n) { return QStringLiteral("rec%1").arg(n); }

QList<ListedSentence> ReadDaySentences(Database& db, const QString& dates,
                                       const ListedSentence* after, int limit) {
  QString sql =
      QStringLiteral("SELECT rowid, sDate, sid, sentence FROM oksentence WHERE upload <> 'D' ");
  QVariantList params;
  if (!dates.isEmpty()) {
    const QList<QDate> days = ParseDayList(dates);
    if (days.isEmpty()) return {};
    QStringList marks;
    for (const QDate& day : days) {
      marks << QStringLiteral("?");
      params << day;
    }
    sql += "AND sDate IN (" + marks.join(", ") + ") ";
  }
  // "+essayId" keeps the essay index out: the date index then gives the
  // list's order (ties of a day in the order stored), so the first rows of
  // years of records come without sorting them all.
  sql += QStringLiteral("AND (+essayId = '0' OR +essayId = '') ");
  if (after) {
    sql += QStringLiteral("AND sDate >= ? AND (sDate > ? OR rowid > ?) ");
    params << after->storedDay << after->storedDay << after->rowId;
  }
  sql += QStringLiteral("ORDER BY sDate, rowid");
  if (limit >= 0) {
    sql += QStringLiteral(" LIMIT ?");
    params << limit;
  }
  const QueryResult result = db.Query(sql, params);
  QList<ListedSentence> rows;
  if (!result.ok) return rows;
  rows.reserve(static_cast<qsizetype>(result.rows.size()));
  for (const QVariantList& row : result.rows)
    rows.append({TrimBlanks(row.value(2).toString()),
                 TrimBlanks(FromStoredText(row.value(3).toString())), row.value(0).toLongLong(),
                 row.value(1).toString()});
  return rows;
}

QString BuildSentenceListPage(const QList<ListedSentence>& rows, int listing) {
  QString page = ListPageStart(kStyle, QStringLiteral(" class='sentences' id='sentences'"));
  page += kColumns + kCrLf;
  page += SentenceRowsHtml(rows, 1);
  page += ListPageTableEnd();
  page += kScript.arg(QLatin1String(kPassEngineCommand))
              .arg(listing)
              .arg(kColumns)
              .arg(QLatin1String(kRowTickedCommand));
  return page + ListPageFooter();
}

QString SentenceRowsHtml(const QList<ListedSentence>& rows, int firstNumber) {
  QString html;
  html.reserve(rows.size() * 200);
  int n = firstNumber;
  for (const ListedSentence& row : rows) appendRow(html, n++, row);
  return html;
}

}  // namespace vm
