/*
 * Puts together the fixed opening and closing text of a page from lists of lines. For the header,
 * the lines of the colour scheme are set between the opening and the closing brace of the CSS body
 * rule, so a scheme supplies declarations only and no braces.
 */
#include "startup/HtmlFrame.h"

#include <QStringList>

namespace vm {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QStringList SchemeLines(const QString& scheme) {
  // The empty scheme needs its own case: at the last return it would give "background-color: ;",
  // which sets no colour.
  if (scheme.isEmpty()) {
    return {
        QStringLiteral("   border-style:none; background-color: #585858;"),
        QStringLiteral("     SCROLLBAR-FACE-COLOR: #525252;"),
        QStringLiteral("     SCROLLBAR-HIGHLIGHT-COLOR: #888888;"),
        QStringLiteral("     SCROLLBAR-SHADOW-COLOR: #FFFFFF;"),
        QStringLiteral("     SCROLLBAR-3DLIGHT-COLOR: #525252;"),
        QStringLiteral("     SCROLLBAR-ARROW-COLOR: #CCCCCC;"),
        QStringLiteral("     SCROLLBAR-TRACK-COLOR: #525252;"),
        QStringLiteral("     SCROLLBAR-DARKSHADOW-COLOR:#000000;"),
    };
  }
  if (scheme == u"YELLOW") {
    // The dark shadow is a deep brown that goes with the orange arrows.
    return {
        QStringLiteral("   border-style:none; background-color: #FAF4ED;"),
        QStringLiteral("     SCROLLBAR-FACE-COLOR: #FAF4ED;"),
        QStringLiteral("     SCROLLBAR-HIGHLIGHT-COLOR: #FFFFFF;"),
        QStringLiteral("     SCROLLBAR-SHADOW-COLOR: #FFFFFF;"),
        QStringLiteral("     SCROLLBAR-3DLIGHT-COLOR: #CCCCCC;"),
        QStringLiteral("     SCROLLBAR-ARROW-COLOR: #C96F38;"),
        QStringLiteral("     SCROLLBAR-TRACK-COLOR: #E8CCAA;"),
        QStringLiteral("     SCROLLBAR-DARKSHADOW-COLOR:#8C5A2E;"),
    };
  }
  // For "#FFFFFF" this gives one line ending in "background-color: #FFFFFF;" and leaves the
  // scrollbar colours unset. The text goes into the style element unchanged, so it must be a valid
  // CSS colour.
  return {QStringLiteral("   border-style:none; background-color: ") + scheme + u';'};
}

// Unlike a plain join, this ends the last line too, so the caller's content can follow the header
// directly.
QString JoinLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + kLineEnd;
  return text;
}

}  // namespace

QString GetHtmlFrame(const QString& part, const QString& scheme) {
  if (part == u"HEADER") {
    QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=big5'>"),
        QStringLiteral("<title></title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<style>"),
        QStringLiteral("body {"),
    };
    lines += SchemeLines(scheme);
    lines += QStringList{
        QStringLiteral("}"),
        QStringLiteral("p { line-height:150%; margin-top:5px; margin-bottom:5px; }"),
        QStringLiteral("</style>"),
    };
    return JoinLines(lines);
  }
  if (part == u"FOOTER") return JoinLines({QStringLiteral("</body>"), QStringLiteral("</html>")});
  return QString();
}

}  // namespace vm
