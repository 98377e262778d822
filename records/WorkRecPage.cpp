#include "records/WorkRecPage.h"

#include "records/ListPage.h"
#include "startup/HtmlText.h"
#include "startup/RecordIds.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString headerRow() {
  return QStringLiteral(
      "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFCC00'>\r\n"
      "<td width='10%' align='center'></td>\r\n"
      "<td width='30%' align='left'>日期</td>\r\n"
      "<td width='20%' align='right'>分析次數</td>\r\n"
      "<td width='20%' align='right'>正確句子</td>\r\n"
      "<td width='20%' align='right'>犯錯次數</td>\r\n"
      "</tr>\r\n");
}

QString dayRow(int n, const WorkDay& day) {
  const QString chk = CheckBoxName(n);
  const QString date = FormatDate(day.day, QStringLiteral("/"));
  QString lines;
  lines += "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFFFFF'>" + kCrLf;
  lines += "<td width='10%' align='center'><input type='checkbox' name='" + chk + "' id='" + chk +
           "' value='" + date + "'></td>" + kCrLf;
  lines += "<td width='30%' align='left'>" + date + "</td>" + kCrLf;
  lines += "<td width='20%' align='right'>" + GroupedCount(day.checks()) + "</td>" + kCrLf;
  lines += "<td width='20%' align='right'>" + GroupedCount(day.correct) + "</td>" + kCrLf;
  lines += "<td width='20%' align='right'>" + GroupedCount(day.wrong) + "</td>" + kCrLf;
  lines += "</tr>" + kCrLf;
  return lines;
}

}  // namespace

QString BuildWorkRecPage(const QList<WorkDay>& days) {
  QString page = ListPageStart() + headerRow();
  int n = 0;
  for (const WorkDay& day : days) page += dayRow(++n, day);
  return page + ListPageEnd();
}

}  // namespace vm
