/*
 * Turns topic records into complete HTML pages held in one string; nothing is read from the
 * database or shown here. Each page builder makes one PageWriter, appends its head, then the rows
 * of each topic, then the foot. The order matters, because the head leaves a table open that the
 * rows fill and the foot closes. What the learner clicks comes back as a "cmd:" address, except
 * for opening a practice block and ticking boxes, which the embedded script does inside the page.
 * The script finds its elements by ids that the row code must spell the same way.
 */
#include "essay/EssayTopicPages.h"

#include "essay/EssayPageText.h"
#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"
#include "startup/RecordIds.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kWhite = QStringLiteral("#FFFFFF");
const QString kCyan = QStringLiteral("#00FFFF");
const QString kTopicRowStart =
    QStringLiteral("<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFFFFF'>");
// Opens a paragraph and leaves it open: whoever appends this must add the closing tag after the
// content.
const QString kStatusParagraph =
    QStringLiteral("<p align='center' style='margin-top:1px;margin-bottom:1px;margin-right:5px;'>");
// Spans seven columns, the number in an assignment line, and closes each topic on both pages.
const QString kSeparatorRow =
    QStringLiteral("<tr><td colspan='7' width='100%' height='1' bgcolor='#666666'></td></tr>");

// Selects the columns, hints, indents and highlighted tab. Head and the rows below it must be
// given the same kind, or the cells no longer stand under their headings.
enum class PageKind { Assignments, OwnTopics };

// Everything a page writes about one topic, with the escaped forms of its id.
class PageWriter {
 public:
  // The root must bring its own trailing slash, since "_images/" is appended directly: "R/" and
  // "tab.gif" give "R/_images/tab.gif".
  explicit PageWriter(const QString& serverRoot) : serverRoot_(serverRoot) {}

  // The address of a picture, escaped for an attribute.
  QString Image(const QString& name) const { return HtmlText(serverRoot_ + "_images/" + name); }
  QString ListIcon() const { return "<img src='" + Image("icon_obj.gif") + "' border='0'>&nbsp;"; }

  QString Head(PageKind kind, bool withTabStrip) const;
  QString PracticeBlock(PageKind kind, const QString& workId,
                        const QList<Practice>& practices) const;
  // The count, day and error cells' contents of a topic.
  QStringList FigureCells(const TopicFigures& figures) const;

 private:
  QString Script() const;
  QString TabStrip(int pageTab) const;
  QString TabCell(int tab, bool current) const;

  // Kept unescaped, because it is needed in two forms: Image escapes it for an attribute, Script
  // quotes it for a string literal.
  QString serverRoot_;
};

// The functions get the topic id and the number of practices as arguments, so one copy serves all
// topics. They rebuild the element ids "sysResBlock" + id, "exp" + id and "chkdel_" + id + "_" +
// number, so a change to these names must be made in PracticeBlock too. The deletion list ends
// each value with a bar: ticked boxes E1 and E3 give "cmd:del:E1|E3|", and with nothing ticked the
// address is just "cmd:del:".
QString PageWriter::Script() const {
  // Quoted for script, not escaped as HTML: entities are not decoded inside a script element, so
  // the output of Image would be wrong here.
  const QString root = ScriptQuotedAscii(serverRoot_ + "_images/");
  const QStringList lines{
      "function ShowHideSysResultBlock(pId){",
      "  var block=document.getElementById('sysResBlock'+pId);",
      "  var icon=document.getElementById('exp'+pId);",
      "  if (block.style.display=='none'){",
      "    block.style.display='inline';",
      "    icon.src='" + root + "ico_tree_0.gif';",
      "  } else {",
      "    block.style.display='none';",
      "    icon.src='" + root + "ico_tree_1.gif';",
      "  }",
      "}",
      "function checkAllDel(pId,pCounts){",
      "  for (var i=1;i<=pCounts;i++){",
      "    var box=document.getElementById('chkdel_'+pId+'_'+i);",
      "    if (box) box.checked=!box.checked;",
      "  }",
      "}",
      "function selectAllDel(pId,pCounts){",
      "  var ids='';",
      "  for (var i=1;i<=pCounts;i++){",
      "    var box=document.getElementById('chkdel_'+pId+'_'+i);",
      "    if (box && box.checked) ids+=box.value+'|';",
      "  }",
      "  document.location='cmd:del:'+ids;",
      "}",
  };
  QString script = "<script>" + kCrLf;
  for (const QString& line : lines) script += line + kCrLf;
  return script + "</script>" + kCrLf;
}

// Both tabs are links, the current one too; only the colour tells them apart. The number in the
// link is what the receiver of "cmd:tab:" gets, and any number but 1 is labelled as the own
// topics.
QString PageWriter::TabCell(int tab, bool current) const {
  const QString colour = current ? QStringLiteral("#FFFF00") : QStringLiteral("#CCCCCC");
  const QString name =
      tab == 1 ? QStringLiteral("&nbsp;&nbsp;指定作業") : QStringLiteral("&nbsp;&nbsp;自定題目");
  return "<td width='120' height='25' background='" + Image("tab.gif") +
         "' style='font-size:13px;color:#FFFF00;text-align:center;'>"
         "<a style='font-size:15px;text-decoration: none;color:" +
         colour + ";' href='cmd:tab:" + QString::number(tab) +
         "'><span style='padding-top:10px;'>" + name + "</span></a></td>";
}

// The cells fill the fixed table width exactly: 5 + 120 + 2 + 120 + 473 = 720. A wider tab needs a
// narrower last cell.
QString PageWriter::TabStrip(int pageTab) const {
  return "<p style='margin-top:5px;margin-bottom:0px;'></p><div align='center'>"
         "<table border='0' width='720' cellspacing='0' cellpadding='0'><tr>"
         "<td width='5' height='25'></td>" +
         TabCell(1, pageTab == 1) + "<td width='2' height='25'></td>" + TabCell(2, pageTab == 2) +
         "<td width='473' height='25'></td></tr></table>"
         "<table border='0' width='98%' cellspacing='0' cellpadding='0'><tr>"
         "<td height='1' width='100%'></td><img src='" +
         Image("tab_line.jpg") + "' width='100%' height='1'></tr></table></div>" + kCrLf;
}

// Writes everything above the first topic: frame header, script, style, optional tab strip, two
// hint lines and the column headings. It returns with the div and the table still open, so only
// table rows may follow until PageFoot.
QString PageWriter::Head(PageKind kind, bool withTabStrip) const {
  const bool assignments = kind == PageKind::Assignments;
  // Rows the page marks "display:inline" stay table rows in this browser
  // engine, as they showed where the pages were first drawn.
  QString page = GetHtmlFrame("HEADER", "") + Script() +
                 "<style>tr { display: table-row !important; }</style>" + kCrLf;
  // The event handlers switch off dragging, the context menu and text selection, so the page
  // behaves like part of the program's window.
  page +=
      "<body scroll='auto' topmargin='0' leftmargin='0' rightmargin='0' bottommargin='0'  "
      "ONDRAGSTART='window.event.returnValue=false' "
      "ONCONTEXTMENU='window.event.returnValue=false' "
      "onSelectStart='event.returnValue=false'>" +
      kCrLf;
  if (withTabStrip) page += TabStrip(assignments ? 1 : 2);
  page += "<div align='center'><table width='98%' border='0'>" + kCrLf;

  const QString hint1 =
      assignments ? QStringLiteral(
                        "點選《題目》中某題目可開始進行練習。已交卷題目則可查看是否有教師批閱內容")
                  : QStringLiteral("點選《題目》可再對該自訂題目進行練習。");
  const QString hint2 =
      assignments
          ? QStringLiteral(
                "已作過練習的題目可點選《顯示各次系統檢查結果》查看該題目某次練習的系統批閱內容")
          : QStringLiteral("點選《練習數》可查看或修改已作過的練習");
  page +=
      "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFFFFF'>"
      "<td colspan='" +
      QString(assignments ? "6" : "5") +
      "' width='100%' align='left' style='padding-left:10px;color:#FFFF00;font-size:13px;'>" +
      ListIcon() + hint1 + "<br>" + ListIcon() + hint2 + "</td></tr>" + kCrLf;

  // The widths here are repeated in the cells of AssignmentLine (2, 43, 10, 10, 10, 10 and 15
  // percent) and OwnTopicLine (50 and four times 10). Change a column in both places.
  page += "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFCC00'>";
  if (assignments) {
    page +=
        "<td width='2%' align='center'></td>"
        "<td width='43%' align='left' style='padding-left:0px;'>短文題目</td>"
        "<td width='10%' align='center'>練習數</td>"
        "<td width='10%' align='center'>練習日</td>"
        "<td width='10%' align='center'>犯錯數</td>"
        "<td width='10%' align='center'>完成期限</td>"
        "<td width='15%' align='center'>狀態</td>";
  } else {
    page +=
        "<td width='50%' align='left' style='padding-left:10px;'>短文題目</td>"
        "<td width='10%' align='center'>練習數</td>"
        "<td width='10%' align='center'>練習日</td>"
        "<td width='10%' align='center'>犯錯數</td>"
        "<td width='10%' align='center'>狀態</td>";
  }
  page += "</tr>" + kCrLf;
  // The QString around the choice is needed: without it two character pointers would be added,
  // which does not compile.
  page += "<tr><td colspan='" + QString(assignments ? "7" : "6") +
          "' width='100%' height='1' bgcolor='#666666'></td></tr>" + kCrLf;
  return page;
}

// Always gives three entries in the order count, day, errors, so the line functions can index 0 to
// 2 without a check.
QStringList PageWriter::FigureCells(const TopicFigures& figures) const {
  // Leaving here for an unpractised topic also keeps its unset day away from the date formatting
  // below.
  if (figures.count <= 0) {
    const QString none = QStringLiteral("<font color='#808080'>---</font>");
    return {none, none, none};
  }
  const QString count = "<font style='font-weight:bold; font-size:15px; color:#CCCCCC;'>" +
                        GroupedCount(figures.count, TaiwanLocale()) + "</font>";
  const QString day = FormatDate(figures.latestDay, "/");
  // A grey 0 means practised without errors, whereas the dashes above mean no practice at all.
  const QString errors = figures.latestErrors > 0
                             ? "<font style='color:#FFFF00;'>" +
                                   GroupedCount(figures.latestErrors, TaiwanLocale()) + "</font>"
                             : QStringLiteral("<font style='color:#808080;'>0</font>");
  return {count, day, errors};
}

// Adds two table rows under a topic: one with the link that folds the block, and one holding a
// nested table, at first hidden, with a line for each practice. Takes the raw workId and escapes
// it itself; an id already escaped by the caller would be escaped twice.
QString PageWriter::PracticeBlock(PageKind kind, const QString& workId,
                                  const QList<Practice>& practices) const {
  const bool assignments = kind == PageKind::Assignments;
  // The browser undoes this escaping when it reads the attribute, and undoes it in the script
  // argument before running the script. Both therefore come down to the same id, and the script's
  // lookup by id succeeds.
  const QString id = HtmlText(workId);
  // The id as a script argument inside a double-quoted attribute.
  const QString scriptId = HtmlText(ScriptQuotedAscii(workId));
  // Taken from the list and not from the topic's figures, since the script walks the boxes from 1
  // to this number and the loop below makes one box per list entry.
  const QString count = QString::number(practices.size());

  QString block = "<tr height='15' style='font-family: Arial; font-size: 13px; color: #FFFFFF'>";
  block += assignments ? QStringLiteral(
                             "<td width='2%' valign='top' align='center'></td>"
                             "<td colspan='6' width='93%' align='left' "
                             "style='padding-left:5px;'>")
                       : QStringLiteral(
                             "<td colspan='6' width='90%' align='left' "
                             "style='padding-left:15px;'>");
  block +=
      "<a style='text-decoration: none; color:#FFFFFF;' href=\"javascript:"
      "ShowHideSysResultBlock('" +
      scriptId + "');\"><img id='exp" + id + "' border='0' src='" + Image("ico_tree_1.gif") +
      "'>&nbsp;" + HoverFontLink(kCyan, "查看各次練習的系統檢查結果") + "</td></tr>" + kCrLf;

  // The block starts hidden with the icon ico_tree_1.gif. The script reads this inline style, so
  // the first click finds "none", shows the block and changes to ico_tree_0.gif; both starting
  // values must agree.
  block +=
      "<tr><td colspan='7' width='100%' valign='top' align='left'>"
      "<table id='sysResBlock" +
      id + "' style='display:none;' border='0' width='100%'>" + kCrLf;

  // Both handlers get the same id and count, which together cover exactly the boxes of this block
  // and no other topic's.
  block +=
      "<tr height='15' style='display:inline; font-family: Arial; font-size: 13px; "
      "color: #FFFFFF'><td width='2%' valign='top' align='center'></td>"
      "<td colspan='6' width='93%' align='left' style='padding-left:20px;'>"
      "<input type='checkbox' id='chkdelall' value='' onclick=\"javascript:checkAllDel('" +
      scriptId + "'," + count + ");\">&nbsp;全選<img src='" + Image("ico_del.gif") +
      "' border='0' style='cursor:pointer;' onclick=\"javascript:selectAllDel('" + scriptId + "'," +
      count + ");\"></td></tr>" + kCrLf;

  // Handed-in practices are counted too, so the number in the label, the box id and the place in
  // the list stay equal: with the second of three handed in, the third is still number 3.
  int n = 0;
  for (const Practice& practice : practices) {
    ++n;
    const QString boxId = "chkdel_" + id + "_" + QString::number(n);
    // The label is finished markup, so it goes to HoverFontLink without HtmlText; escaping it
    // would show the font tags as text.
    QString label = "第 " + QString::number(n) +
                    " 次系統檢查結果 <font style='font-size:11px; color:#808080; "
                    "font-weight:bold; '>（" +
                    FormatDate(practice.day, "-") + "）</font>";
    // A handed-in essay cannot be deleted here: its box is hidden and empty.
    QString box;
    if (practice.handedIn) {
      label += "<font style='font-size:11px; color:#00FF00;'>《交卷》</font>";
      box = "<input type='checkbox' id='" + boxId + "' value='' style='display:none;'>";
    } else {
      box = "<input type='checkbox' id='" + boxId + "' value='" + HtmlText(practice.essayId) + "'>";
    }
    block += assignments ? "<tr id='list_" + id + "_" + QString::number(n) +
                               "' height='15' style='display:inline; font-family: Arial; "
                               "font-size: 13px; color: #FFFFFF'>"
                         : QStringLiteral(
                               "<tr height='15' style='font-family: Arial; "
                               "font-size: 13px; color: #FFFFFF'>");
    // The report link carries the essayId for handed-in practices as well: they lose only their
    // visible box, not their report.
    block +=
        "<td width='2%' valign='top' align='center'></td>"
        "<td colspan='6' width='93%' align='left' style='padding-left:20px;'>" +
        box + ListIcon() + "<a style='text-decoration: none; color:#FFFFFF;' href='cmd:show:" +
        HtmlText(practice.essayId) + "'>" + HoverFontLink(kWhite, label) + "</td></tr>" + kCrLf;
  }
  block += "</table></td></tr>" + kCrLf;
  return block;
}

// Builds one assignment's row, its practice block if there is one, and the separator. An
// assignment is open, handed in and waiting, or handed in and reviewed; this state decides where
// the title leads and what the status cell offers.
QString AssignmentLine(const PageWriter& writer, const AssignmentTopic& topic) {
  const Assignment& work = topic.assignment;
  const QString id = HtmlText(work.workId);
  const bool practised = topic.figures.count > 0;

  QString titleLink;
  QString status;
  if (!work.handedIn) {
    titleLink = "<a style='text-decoration: none; color:#FFFFFF;' href='cmd:wid:" + id + "'>" +
                HoverFontLink(kWhite, HtmlText(work.title));
    status = "<img src='" + writer.Image("vlm_icon_warning.gif") +
             "' border='0'>&nbsp;<font color='#CCCC00'>未交卷</font>";
    // Handing in means choosing one of the stored practices, so the link appears only when there
    // is at least one.
    if (practised) {
      status +=
          kStatusParagraph +
          "<a style='text-decoration: none; color:#00FFFF; font-size:13px;' href='cmd:col:" + id +
          "'>" + HoverFontLink(kCyan, "選取交卷?") + "</p>";
    }
  } else {
    // After the hand-in the title leads to the review page instead of a new practice, whether or
    // not the teacher has reviewed yet.
    titleLink = "<a style='text-decoration: none; color:#FFFFFF;' href='cmd:res:" + id + "'>" +
                HoverFontLink(kWhite, HtmlText(work.title));
    // The paragraph opened at the end of this text is closed after the inner choice, once for both
    // outcomes.
    status = "<img src='" + writer.Image("vlm_icon_check.gif") +
             "' border='0'>&nbsp;<font color='#00FF00'>已交卷</font>" + kStatusParagraph;
    if (work.reviewed) {
      const QString tip = QStringLiteral("點一下可查看教師批閱內容");
      status +=
          "<a style='text-decoration: none; color:#FFFFFF;font-size:13px;' href='cmd:res:" + id +
          "' alt='" + tip + "' title='" + tip + "'>" + HoverFontLink(kCyan, "查看教師批閱");
    } else {
      status += "<font style='font-size:13px; color:#a0a0a0;'>教師尚未批閱</font>";
    }
    status += "</p>";
  }

  QString bell;
  QString titleCell = titleLink;
  // The change notice needs all three: a change time, a practice already made and an essay not yet
  // handed in. A changed but never practised assignment shows no bell.
  if (!work.changedAt.isEmpty() && practised && !work.handedIn) {
    // The time is escaped before it joins the text, because the notice is used both inside quoted
    // attributes and as paragraph content.
    const QString notice = "請注意！<br />教師在 " + HtmlText(work.changedAt) + " 修改過題目內容";
    bell = "<img src='" + writer.Image("ico_bell.gif") + "' border='0' alt='" + notice +
           "' title='" + notice + "'>";
    titleCell += "<p style='margin-top:2px;margin-bottom:0px;color:#99FF66;font-size:13px;'>" +
                 notice + "</p>";
  }

  const QStringList figures = writer.FigureCells(topic.figures);
  QString line = kTopicRowStart;
  line += "<td width='2%' valign='top' align='center'>" + bell + "</td>";
  line += "<td width='43%' align='left' style='padding-left:0px;'>" + titleCell + "</td>";
  line += "<td width='10%' align='center'>" + figures[0] + "</td>";
  line += "<td width='10%' align='center' style='color:#CCCCCC;'>" + figures[1] + "</td>";
  line += "<td width='10%' align='center'>" + figures[2] + "</td>";
  line +=
      "<td width='10%' align='center' style='color:#FFFF00;'>" + HtmlText(work.deadline) + "</td>";
  line += "<td width='15%' align='center'>" + status + "</td>";
  line += "</tr>" + kCrLf;
  // The raw id is passed here, not the escaped one used in the links above.
  if (practised) line += writer.PracticeBlock(PageKind::Assignments, work.workId, topic.practices);
  return line + kSeparatorRow + kCrLf;
}

// Own topics have no hand-in, deadline or bell, so the title always starts a practice and the
// status depends on the interrupted flag alone.
QString OwnTopicLine(const PageWriter& writer, const OwnTopic& topic) {
  const QString status = topic.row.interrupted
                             ? QStringLiteral("<font color='#CCCC00'>中斷</font>")
                             : QStringLiteral("<font color='#CCCCCC'>正常完成</font>");
  const QString titleLink = "<a style='text-decoration: none; color:#FFFFFF;' href='cmd:wid:" +
                            HtmlText(topic.row.workId) + "'>" +
                            HoverFontLink(kWhite, HtmlText(topic.row.title));
  const QStringList figures = writer.FigureCells(topic.figures);
  QString line = kTopicRowStart;
  line += "<td width='50%' align='left' style='padding-left:10px;'>" + titleLink + "</td>";
  line += "<td width='10%' align='center'>" + figures[0] + "</td>";
  line += "<td width='10%' align='center' style='color:#CCCCCC;'>" + figures[1] + "</td>";
  line += "<td width='10%' align='center'>" + figures[2] + "</td>";
  line += "<td width='10%' align='center'>" + status + "</td>";
  line += "</tr>" + kCrLf;
  if (topic.figures.count > 0)
    line += writer.PracticeBlock(PageKind::OwnTopics, topic.row.workId, topic.practices);
  return line + kSeparatorRow + kCrLf;
}

// Closes the table and the div that Head left open, so it must be the last thing appended.
QString PageFoot() { return "</table></div>" + kCrLf + GetHtmlFrame("FOOTER", ""); }

}  // namespace

// Writes the topics in the order given. The notice about having no assignment follows the lines
// and does not replace them: two topics, both handed in, give two lines and then the notice.
QString BuildAssignmentsPage(const QList<AssignmentTopic>& topics, const QString& serverRoot) {
  const PageWriter writer(serverRoot);
  QString page = writer.Head(PageKind::Assignments, true);
  bool hasOpenAssignment = false;
  for (const AssignmentTopic& topic : topics) {
    page += AssignmentLine(writer, topic);
    if (!topic.assignment.handedIn) hasOpenAssignment = true;
  }
  if (!hasOpenAssignment) {
    page += kTopicRowStart +
            "<td colspan='6' width='100%' align='center' style='padding-left:0px;color:#FF9999;'>"
            "※目前無作業。您可按 [開新短文] 自定題目練習</td></tr>" +
            kCrLf;
  }
  return page + PageFoot();
}

// An empty list gives a page with hints and headings only; unlike the assignments page, it has no
// notice for that case.
QString BuildOwnTopicsPage(const QList<OwnTopic>& topics, bool withTabStrip,
                           const QString& serverRoot) {
  const PageWriter writer(serverRoot);
  QString page = writer.Head(PageKind::OwnTopics, withTabStrip);
  for (const OwnTopic& topic : topics) page += OwnTopicLine(writer, topic);
  return page + PageFoot();
}

}  // namespace vm
