#include <gtest/gtest.h>

#include <QStringList>

#include "startup/HtmlFrame.h"

namespace vm {
namespace {

const char* const kHead[] = {
    "<html>",
    "<head>",
    "<meta http-equiv='Content-Type' content='text/html; charset=big5'>",
    "<title></title>",
    "</head>",
    "<style>",
    "body {",
};
const char* const kTail[] = {
    "}",
    "p { line-height:150%; margin-top:5px; margin-bottom:5px; }",
    "</style>",
};

QString Lines(std::initializer_list<QString> schemeLines) {
  QString text;
  for (const char* line : kHead) text += QString::fromUtf8(line) + "\r\n";
  for (const QString& line : schemeLines) text += line + "\r\n";
  for (const char* line : kTail) text += QString::fromUtf8(line) + "\r\n";
  return text;
}

TEST(HtmlFrame, HeaderFollowsTheColourScheme) {
  struct Case {
    QString scheme;
    QString expected;
  };
  const Case cases[] = {
      {"", Lines({"   border-style:none; background-color: #585858;",
                  "     SCROLLBAR-FACE-COLOR: #525252;", "     SCROLLBAR-HIGHLIGHT-COLOR: #888888;",
                  "     SCROLLBAR-SHADOW-COLOR: #FFFFFF;", "     SCROLLBAR-3DLIGHT-COLOR: #525252;",
                  "     SCROLLBAR-ARROW-COLOR: #CCCCCC;", "     SCROLLBAR-TRACK-COLOR: #525252;",
                  "     SCROLLBAR-DARKSHADOW-COLOR:#000000;"})},
      {"YELLOW",
       Lines({"   border-style:none; background-color: #FAF4ED;",
              "     SCROLLBAR-FACE-COLOR: #FAF4ED;", "     SCROLLBAR-HIGHLIGHT-COLOR: #FFFFFF;",
              "     SCROLLBAR-SHADOW-COLOR: #FFFFFF;", "     SCROLLBAR-3DLIGHT-COLOR: #CCCCCC;",
              "     SCROLLBAR-ARROW-COLOR: #C96F38;", "     SCROLLBAR-TRACK-COLOR: #E8CCAA;",
              "     SCROLLBAR-DARKSHADOW-COLOR:#8C5A2E;"})},
      {"#FFFFCC", Lines({"   border-style:none; background-color: #FFFFCC;"})},
      // The scheme word is compared exactly: in lower case it is a colour.
      {"yellow", Lines({"   border-style:none; background-color: yellow;"})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetHtmlFrame("HEADER", c.scheme), c.expected) << c.scheme.toStdString();
  EXPECT_EQ(GetHtmlFrame("HEADER", "").split("\r\n", Qt::SkipEmptyParts).size(), 18);
  EXPECT_EQ(GetHtmlFrame("HEADER", "#FFFFCC").split("\r\n", Qt::SkipEmptyParts).size(), 11);
}

TEST(HtmlFrame, FooterAndUnknownParts) {
  struct Case {
    QString part;
    QString scheme;
    QString expected;
  };
  const Case cases[] = {
      {"FOOTER", "", "</body>\r\n</html>\r\n"},
      {"FOOTER", "YELLOW", "</body>\r\n</html>\r\n"},
      {"header", "", ""},
      {"footer", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHtmlFrame(c.part, c.scheme), c.expected) << c.part.toStdString();
  }
}

}  // namespace
}  // namespace vm
