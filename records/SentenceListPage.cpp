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

QString rowLines(int n, const ListedSentence& row) {
  const QString rec = SentenceFieldName(n);
  const QString chk = CheckBoxName(n);
  // Written as character references where it could end a value or an
  // element, so that the value read back from the page is the whole sentence.
  const QString sentence = HtmlText(row.sentence);
  QString lines;
  lines += "<input type='HIDDEN' name='" + rec + "' id='" + rec + "' value=\"" + sentence + "\">" +
           kCrLf;
  lines += "<tr style='font-family: Arial; font-size: 15px; color: #FFCC00'>" + kCrLf;
  lines +=
      "<td valign='top' height='30' width='10%' align='center' valign='top'><input "
      "type='checkbox' name='" +
      chk + "' id='" + chk + "' value='" + HtmlText(row.sid) + "'></td>" + kCrLf;
  lines +=
      "<td valign='top' height='30' width='90%' align='left' valign='top'><a "
      "style='text-decoration: none; color:#FFFFFF;' href='javascript:;' "
      "ondblclick=\"javascript:document.getElementById('" +
      chk + "').checked = true; document.location.href='" + QLatin1String(kPassEngineCommand) +
      "';\"><font style='color:#FFFFFF;' "
      "onmouseover=\"javascript:this.style.color='#FFFF00';\" "
      "onmouseout=\"javascript:this.style.color='#FFFFFF';\">" +
      sentence + "</font></a></td>" + kCrLf;
  lines += "</tr>" + kCrLf;
  return lines;
}

}  // namespace

QString SentenceFieldName(int n) { return QStringLiteral("rec%1").arg(n); }

QList<ListedSentence> ReadDaySentences(Database& db, const QString& dates) {
  QString sql = QStringLiteral("SELECT sid, sentence FROM oksentence WHERE upload <> 'D' ");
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
  // Ties of a day keep the order the sentences were stored in.
  sql += QStringLiteral("AND (essayId = '0' OR essayId = '') ORDER BY sDate, rowid");
  const QueryResult result = db.Query(sql, params);
  QList<ListedSentence> rows;
  if (!result.ok) return rows;
  for (const QVariantList& row : result.rows)
    rows.append(
        {TrimBlanks(row.value(0).toString()), TrimBlanks(FromStoredText(row.value(1).toString()))});
  return rows;
}

QString BuildSentenceListPage(const QList<ListedSentence>& rows) {
  QString page = ListPageStart();
  int n = 0;
  for (const ListedSentence& row : rows) page += rowLines(++n, row);
  return page + ListPageEnd();
}

}  // namespace vm
