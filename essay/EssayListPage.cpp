/*
 * Builds the essay list's HTML as one string, from the frame's header to its footer.
 * BuildEssayListPage numbers the rows and joins the table head with the lines of each row; a row
 * asks for its hand-in cell only when the page has that column. The links and element ids written
 * here are read back later by ParseEssayListLink and by the window's row functions, so both sides
 * must change together. Nothing is kept between calls.
 */
#include "essay/EssayListPage.h"

#include "essay/EssayPageText.h"
#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"
#include "startup/RecordIds.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kWhite = QStringLiteral("#FFFFFF");

// Opens the table that BuildEssayListPage closes after the last row. The widths and the test for
// the hand-in column are repeated in RowLines and must agree with it, or the titles no longer
// stand over their columns.
QString HeadLines(const EssayListPageInput& input) {
  QStringList lines{
      "<body scroll='auto'  ONDRAGSTART='window.event.returnValue=false' "
      "ONCONTEXTMENU='window.event.returnValue=false' onSelectStart='event.returnValue=false'>",
      "<table width='100%' border='0'>",
      "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFFFFF'>",
      "<td colspan='5' width='100%' align='left' "
      "style='padding-left:0px;color:#FFFF00;font-size:13px;'><img src='" +
          HtmlText(input.serverRoot + "_images/icon_obj.gif") +
          "' border='0'>&nbsp;點一下短文題目，可顯示您的短文與該次分析結果</td>",
      "</tr>",
      "<tr style='font-family: Arial; font-size: 15px; color: #FFCC00'>",
      "<td valign='middle' height='20' width='48%' align='left' valign='top'>"
      "<font style='color:#FFCC00;' >短文題目</font></td>",
      "<td valign='middle' height='20' width='8%' align='center' valign='top'>"
      "<font style='color:#FFCC00;'>練習日</font></td>",
      "<td valign='middle' height='20' width='10%' align='center' valign='top'>"
      "<font style='color:#FFCC00;'>犯錯數</font></td>",
      "<td valign='middle' height='20' width='10%' align='center' valign='top'>"
      "<font style='color:#FFCC00;'>狀態</font></td>",
  };
  if (input.handInColumn) {
    lines << "<td colspan='2' valign='middle' height='20' width='20%' align='center' "
             "valign='top'><font style='color:#FFCC00;'></font></td>";
  }
  lines << "</tr>"
        << "<tr><td colspan='7' width='100%' height='1' bgcolor='#666666'></td></tr>";
  QString text;
  for (const QString& line : lines) text += line + kCrLf;
  return text;
}

// The order of the tests matters: the handed-in essay must be recognised before finalExists is
// looked at, or its own mark and review link would give way to "---". With finalExists true, a "Y"
// row gets the mark and the others "---"; with it false, an "A" row gets "---" and a row that is
// neither gets the hand-in link.
QString HandInCell(const EssayListPageInput& input, const EssayListRow& row) {
  const QString workId = HtmlText(row.workId);
  if (row.finalSet == u"Y") {
    const QString tip = QStringLiteral("點一下可查看是否有教師批閱內容");
    return "<img src='" + HtmlText(input.serverRoot + "_images/vlm_icon_check.gif") +
           "' border='0'>&nbsp;<font color='#00FF00'>已交卷</font>"
           "<p align='right' style='margin-top:1px;margin-bottom:1px;margin-right:5px;'>"
           "<a style='text-decoration: none; color:#FFFFFF;font-size:13px;' href='cmd:res:" +
           workId + "' alt='" + tip + "' title='" + tip + "'>" +
           HoverFontLink(kWhite, "查看老師批閱") + "</p>";
  }
  if (row.finalSet == u"A" || input.finalExists) {
    return QStringLiteral("<font style='color:#808080;'>---</font>");
  }
  // The "@" between the ids is where ParseEssayListLink splits them. No "</a>" is written here
  // because HoverFontLink ends with it.
  return "<a style='text-decoration: none; color:#FFFFFF;font-size:13px;' href='cmd:snd:" +
         HtmlText(row.essayId) + "@" + workId + "'><img src='" +
         HtmlText(input.serverRoot + "_images/vlm_icon_finalset.gif") + "' border='0'>&nbsp;" +
         HoverFontLink(kWhite, "交卷?");
}

QString RowLines(const EssayListPageInput& input, const EssayListRow& row, int n) {
  // A count of zero or less shows as a grey "0"; only real errors are grouped by thousands and
  // coloured yellow.
  const QString errors = row.errors > 0 ? "<font style='color:#FFFF00;'>" +
                                              GroupedCount(row.errors, TaiwanLocale()) + "</font>"
                                        : QStringLiteral("<font style='color:#808080;'>0</font>");
  // Only "A" reads as interrupted. A handed-in essay counts as normal here, since HandInCell is
  // what tells the hand-in.
  const QString state =
      row.finalSet == u"A"
          ? QStringLiteral("<font style='font-size:13px;color:#FF6600;'>中斷</font>")
          : QStringLiteral("<font style='font-size:13px;color:#808080;'>正常</font>");
  // Escaped once for both the box's value and the show link, so that ticking a row and opening it
  // name the same essay.
  const QString essayId = HtmlText(row.essayId);
  // The corrected text travels inside the page, so the number in the hidden field's id must match
  // that of the check box: a ticked box n leads to its text through n alone.
  QStringList lines{
      "<input type='HIDDEN' name='" + EssayListTextId(n) + "' id='" + EssayListTextId(n) +
          "' value=\"" + HtmlFieldValue(row.newEssay) + "\">",
      "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFCC00'>",
      "<td valign='middle' width='48%' align='left' valign='top'><input type='checkbox' name='" +
          EssayListCheckBoxId(n) + "' id='" + EssayListCheckBoxId(n) + "' value='" + essayId +
          "'><a style='text-decoration: none; color:#FFFFFF;' href='cmd:show:" + essayId + "'>" +
          HoverFontLink(kWhite, HtmlText(row.quiz)) + "</td>",
      "<td valign='middle' width='8%' align='center' valign='top' >"
      "<font style='color:#CCCCCC;font-size:13px;'>" +
          FormatDate(row.day, "/") + "</font></td>",
      "<td valign='middle' width='10%' align='center' valign='top'>" + errors + "</td>",
      "<td valign='middle' width='10%' align='center' valign='top' >" + state + "</td>",
  };
  if (input.handInColumn) {
    lines << "<td colspan='2' valign='middle' width='20%' align='center' valign='top'>" +
                 HandInCell(input, row) + "</td>";
  }
  lines << "</tr>"
        << "<tr><td colspan='7' width='100%' height='1' bgcolor='#666666'></td></tr>";
  QString text;
  for (const QString& line : lines) text += line + kCrLf;
  return text;
}

}  // namespace

// Row 3 has "chk3" and "rec3"; the window looks the elements up by these prefixes.
QString EssayListCheckBoxId(int n) { return "chk" + QString::number(n); }
QString EssayListTextId(int n) { return "rec" + QString::number(n); }

QString BuildEssayListPage(const EssayListPageInput& input) {
  QString page = GetHtmlFrame("HEADER", "") + HeadLines(input);
  int n = 0;
  // Counting up before the call gives the first row number 1. Rows are written in the order they
  // come, so the caller must have sorted them; with no rows the page is just the head and the
  // closed table.
  for (const EssayListRow& row : input.rows) page += RowLines(input, row, ++n);
  return page + "</table>" + kCrLf + GetHtmlFrame("FOOTER", "");
}

}  // namespace vm
