#include "essay/EssayReportPage.h"

#include "platform/Database.h"
#include "startup/HtmlFrame.h"
#include "startup/HtmlText.h"
#include "startup/Md5.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A detail block is 95% wide with its padding and border inside, as the
// browser the page was made for counted them; counted outside, the block with
// its left margin is wider than the page and its right side needs a sideways
// scroll.
const char kDetailBlockStyle[] = "<style>div[id^='err'] { box-sizing:border-box; }</style>\r\n";

// The break-point picture's span pulls what follows it back over the picture
// (a negative right margin of its width), so at the end of a line the picture
// reaches past the page's right edge and needs a sideways scroll. The span
// keeps the picture's own width instead: the picture goes to the next line
// when it does not fit, as a word does.
const char kBreakPointStyle[] =
    "<style>span[style^='margin-right:-150px'] { margin-right:0 !important; }</style>\r\n";

// Opens and closes the detail block of an error sentence.
const char kShowErrDivScript[] =
    "<script>\r\n"
    "function ShowErrDiv(pId)\r\n"
    "{\r\n"
    "   if (document.getElementById(pId).style.display=='block')\r\n"
    "   {\r\n"
    "       document.getElementById(pId).style.display='none';\r\n"
    "   }\r\n"
    "   else\r\n"
    "   {\r\n"
    "       document.getElementById(pId).style.display='block';\r\n"
    "   }\r\n"
    "}\r\n"
    "</script>\r\n";

const QString kUnderlinedSpan =
    QStringLiteral(";font-weight:bold;text-decoration: underline;cursor:pointer;' ");
const QString kUnderlineHover = QStringLiteral(
    " onmouseover=\"javascript:this.style.textDecoration='none';\""
    " onmouseout=\"javascript:this.style.textDecoration='underline';\"");
const QString kDetailLink = QStringLiteral("查看詳細分析結果");
const QString kStoppedNote = QStringLiteral("未修改正確即中斷");
const QString kBreakPointText = QStringLiteral("系統批改到此處被中斷");
const QString kCloseText = QStringLiteral("關閉");

QString number(qint64 value) { return QString::number(value); }

// A stored text as the report shows it: the apostrophe of the records back.
QString shown(const QString& stored) { return FromStoredText(stored); }

// A wrong version as the detail shows it: blanks before the marks closed up
// and the "*" marks gone.
QString shownWrongVersion(const QString& stored) {
  QString text = shown(stored);
  text.replace(QStringLiteral(" ."), QStringLiteral("."))
      .replace(QStringLiteral(" ,"), QStringLiteral(","))
      .replace(QStringLiteral(" ?"), QStringLiteral("?"))
      .replace(QStringLiteral(" ;"), QStringLiteral(";"))
      .remove(QLatin1Char('*'));
  return text;
}

int wordCount(const QString& sentence) {
  return static_cast<int>(sentence.split(QLatin1Char(' ')).size());
}

class PageWriter {
 public:
  PageWriter(const EssayReportRows& rows, const QString& imageRoot)
      : rows_(rows), images_(HtmlText(imageRoot) + "_images/") {}

  QString Write(const QList<EssayReportEntry>& entries) {
    html_ = GetHtmlFrame("HEADER", "#FFFFCC");
    html_ += QLatin1String(kDetailBlockStyle);
    html_ += QLatin1String(kBreakPointStyle);
    html_ += QLatin1String(kShowErrDivScript);
    html_ += "<body scroll='auto'>" + kCrLf;
    html_ += "<table width='100%' border='0'>" + kCrLf;
    html_ +=
        "<td width='100%' style='font-family: Cambria; font-size: 15px; color: #000000; "
        "line-height:150%;'>" +
        kCrLf;
    qint64 words = 0;
    for (const EssayReportEntry& entry : entries) {
      words += wordCount(entry.sentence);
      WriteEntry(entry);
    }
    WriteFoot(entries.size(), words);
    return html_;
  }

 private:
  QString Image(const QString& file) const {
    return "<img src='" + images_ + file + "' border='0'";
  }

  // The onclick of a sentence with errors and of the close icons of its block.
  static QString ToggleDetail(const QString& key) {
    return " onclick=\"javascript:ShowErrDiv('err" + HtmlText(ScriptQuotedAscii(key)) + "');\"";
  }

  void WriteEntry(const EssayReportEntry& entry) {
    const QString sentence = shown(entry.sentence);
    const int errorRows = static_cast<int>(rows_.ErrorsOf(entry.key).size());
    QString colour = entry.colour;
    if (errorRows < 1) {
      if (entry.haveHtm == QLatin1String("N")) {
        if (colour == kReportColourUndecided) colour = kReportColourCorrect;
        html_ += "<span style='color:" + colour + ";font-weight:bold;'>" + HtmlText(sentence) +
                 "</span>" + kCrLf;
      } else if (entry.haveHtm == QLatin1String("2")) {
        if (colour == kReportColourUndecided) colour = kReportColourWarning;
        html_ += "<span style='color:" + colour + kUnderlinedSpan +
                 " title ='需注意句子，點一下可查看詳細批改內容' " + kUnderlineHover +
                 " onclick=\"javascript:location.href='cmd:show:" + ReportPageChecksum(sentence) +
                 "';\"" + " alt='" + kDetailLink + "' title='" + kDetailLink + "'>" +
                 HtmlText(sentence) + Image("ico_vlm_ext.gif") + "></span>" + kCrLf;
      }
      // Any other page flag (the page of an error on a correct row) shows nothing.
      return;
    }
    if (colour == kReportColourUndecided) colour = kReportColourCorrected;
    const bool stopped = colour == kReportColourStopped;
    const QString note = stopped ? kStoppedNote + kCrLf : QString();
    html_ += "<span style='color:" + colour + kUnderlinedSpan + " title ='修正過" +
             number(errorRows) + "次，" + note + "點一下可查看詳細批改內容' " + kUnderlineHover +
             ToggleDetail(entry.key) + ">" + HtmlText(sentence) + Image("ico_vlm_err.gif") +
             "></span>" + kCrLf;
    WriteDetail(entry.key, note);
    if (stopped) {
      html_ += "<span style='margin-right:-150px;'>" + Image("ico_sys_break_point_flash.gif") +
               " alt='" + kBreakPointText + "' title='" + kBreakPointText + "'></span>";
    }
  }

  void WriteDetail(const QString& key, const QString& note) {
    const QList<ReportErrorRow> versions = rows_.ErrorsOf(key);
    html_ += "<div align='left' id='err" + HtmlText(key) +
             "' style='width:95%; border: 1px solid #808080; background-color:#FFFFFF; "
             "margin-left:20px; margin-top:10px; margin-bottom:10px; padding:10px; "
             "display:none;'>";
    html_ += "<font style='font-size:15px;color:#FF0000;'>";
    if (!note.isEmpty()) html_ += Image("vlm_icon_warning.gif") + ">&nbsp;" + note;
    html_ += "</font>";
    html_ += "<p align='right' style='margin-top:0px;margin-bottom:-10px;'>" +
             Image("ico_vlm_close.gif") + " style='cursor:pointer;' alt='" + kCloseText +
             "' title='" + kCloseText + "' " + ToggleDetail(key) + "></p>" + kCrLf;
    int k = 0;
    for (const ReportErrorRow& version : versions) WriteWrongVersion(++k, version);
    if (versions.size() >= 2) {
      html_ += "<p align='right' style='margin-top:0px;margin-bottom:0px;'>" +
               Image("ico_vlm_closeup.gif") + " style='cursor:pointer;' alt='" + kCloseText +
               "' title='" + kCloseText + "' " + ToggleDetail(key) + "></p>" + kCrLf;
    }
    html_ += "</div>";
  }

  void WriteWrongVersion(int k, const ReportErrorRow& version) {
    const QString text = shownWrongVersion(version.sentence);
    html_ += "<li style='line-height:100%; margin-top:10px; margin-bottom:5px;'>";
    html_ += "<font style='font-family: Arial; font-size: 13px; color: #000000;'>";
    html_ += "第" + number(k) + "次錯誤：" + kCrLf + "</font>";
    html_ += "<a href='cmd:show:" + ReportPageChecksum(text) + "' alt='" + kDetailLink +
             "' title='" + kDetailLink + "'>" + kCrLf;
    html_ +=
        "<font style='font-family: Cambria; font-size: 14px; font-weight:bold; color: #FF0000;' "
        " onmouseover=\"javascript:this.style.color='#0000FF';\""
        " onmouseout=\"javascript:this.style.color='#FF0000';\" >" +
        kCrLf;
    html_ += HtmlText(text) + Image("ico_vlm_hint.gif") + ">" + kCrLf;
    html_ += "</font>" + kCrLf + "</a>" + kCrLf;
    const QString outline = rows_.outlines.value(version.errcode);
    if (!outline.isEmpty()) {
      html_ += "<ul style='line-height:100%; margin-top:5px; margin-bottom:5px;'>";
      html_ += "<font style='font-family: Arial; font-size: 13px; color: #008000;'>";
      html_ += HtmlText(outline) + kCrLf + "</font>" + "</ul>";
    }
    html_ += "</li>";
  }

  void WriteFoot(qint64 sentences, qint64 words) {
    const QString bigNumber =
        QStringLiteral("<font style='font-family:Cambria;font-size:24px;font-weight:bold;color:");
    html_ += "</td>" + kCrLf + "</table>" + kCrLf;
    html_ +=
        "<br /><table width='100%' height='1' border='0'><td width='100%' height='1' "
        "bgcolor='#CCCCCC'></td></table>";
    if (rows_.Interrupted()) {
      html_ +=
          "<p align='center' style='margin-top:5px;margin-bottom:0px;font-size:13px;"
          "color:#FF0066;'>" +
          Image("vlm_icon_warning.gif") +
          ">&nbsp;這篇短文批改過程中被中斷，批改分析僅分析至中斷點" + "</p>";
    }
    html_ +=
        "<p align='center' style='margin-top:5px;margin-bottom:0px;font-size:13px;"
        "color:#008000;'>";
    html_ += "全文共 " + bigNumber + "#0000FF;'>" + GroupedCount(sentences, TaiwanLocale()) +
             "</font> 個句子，";
    html_ +=
        "共計 " + bigNumber + "#0000FF;'>" + GroupedCount(words, TaiwanLocale()) + "</font> 個字，";
    html_ += "犯錯 " + bigNumber + "#FF0000;'>" +
             GroupedCount(rows_.errors.size(), TaiwanLocale()) + "</font> 次";
    html_ += "</p>";
    html_ += GetHtmlFrame("FOOTER", "");
  }

  const EssayReportRows& rows_;
  const QString images_;
  QString html_;
};

}  // namespace

QString ReportPageChecksum(const QString& shownSentence) {
  QString text = shownSentence;
  text.remove(QLatin1Char('*')).remove(QLatin1Char(' '));
  return MD5(text);
}

QString BuildEssayReportPage(const EssayReportRows& rows, const QList<EssayReportEntry>& entries,
                             const QString& imageRoot) {
  return PageWriter(rows, imageRoot).Write(entries);
}

}  // namespace vm
