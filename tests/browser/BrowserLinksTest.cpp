/*
 * Checks the text rules behind the browser window on plain strings, with no window or page load:
 * which links are commands and how they split into kind and argument, which addresses are built or
 * accepted, how page HTML is encoded and given fonts, and how script text is quoted and answers
 * are read back. Larger sets of inputs sit in tables, and the loops use EXPECT with the input
 * printed, so one failing row does not hide the rest. The address-building tests need server root,
 * key and user number in the shared application state, which their fixture sets and clears.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/Cp950.h"
#include "startup/AppState.h"
#include "startup/PageFonts.h"
#include "startup/browser/BrowserCommand.h"
#include "startup/browser/BrowserLinks.h"
#include "startup/browser/PageScripts.h"
#include "startup/browser/WrittenPage.h"

namespace vm {
namespace {

TEST(BrowserLinks, PseudoUrlIsKnownByItsFirstFourCharactersInExactCase) {
  // The prefix must start at position 0 and include its colon: "cmdshow:1" fails on the fourth
  // character, " cmd:show:1" on the leading blank, and a command inside a web address does not
  // count.
  const struct {
    const char* url;
    bool pseudo;
  } cases[] = {
      {"cmd:show:123", true},  {"rem:clear", true},    {"cmd:passEngine", true},
      {"CMD:show:123", false}, {"Rem:clear", false},   {"http://h/cmd:show:1", false},
      {"cmdshow:1", false},    {" cmd:show:1", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPseudoUrl(c.url), c.pseudo) << c.url;
}

TEST(BrowserLinks, NavigationTextGivesTheLinkAsThePageWroteIt) {
  // E8 98 8B E6 9E 9C is the UTF-8 form of the two Chinese characters and %20 is the blank, so the
  // result has to be fully decoded text, not the encoded form.
  EXPECT_EQ(NavigationText(QUrl::fromEncoded("cmd:suggest:%E8%98%8B%E6%9E%9C%20pie")),
            QString::fromUtf8("cmd:suggest:蘋果 pie"));
  // Bars are characters a URL class may percent-encode; here they separate values and must come
  // back unchanged, the empty value between "11" and "13" included.
  EXPECT_EQ(NavigationText(QUrl("cmd:del:11||13|")), "cmd:del:11||13|");
}

TEST(BrowserLinks, CommandIsRecognisedByItsFirstNineCharacters) {
  using Kind = BrowserCommand::Kind;
  // Nine characters hold "cmd:", a four-letter word and its colon. "cmd:res:123" is therefore
  // compared as "cmd:res:1" and matches no kind. An unknown command yields an empty argument,
  // while blanks in the argument of a known one are kept.
  const struct {
    const char* url;
    Kind kind;
    const char* argument;
  } cases[] = {
      {"cmd:show:2011", Kind::ShowEssay, "2011"},
      {"cmd:teaw:123", Kind::TeacherReview, "123"},
      {"cmd:work:123", Kind::Assignment, "123"},
      // Every occurrence of the command text is removed from the argument.
      {"cmd:show:12cmd:show:34", Kind::ShowEssay, "1234"},
      {"cmd:work: 7 ", Kind::Assignment, " 7 "},
      {"cmd:res:123", Kind::None, ""},
      {"cmd:SHOW:1", Kind::None, ""},
      {"rem:show:1", Kind::None, ""},
  };
  for (const auto& c : cases) {
    const BrowserCommand command = ParseBrowserCommand(c.url);
    EXPECT_EQ(command.kind, c.kind) << c.url;
    EXPECT_EQ(command.argument, c.argument) << c.url;
  }
}

// The application state is shared by the whole test program, so it is reset before the values are
// set and again afterwards; otherwise they would leak into later tests.
class BrowserAddresses : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().env.ServerUrlRoot = "http://127.0.0.1:8750/";
    App().env.ClientKey = "clientkey";
    App().account.UserPno = "A123";
  }
  void TearDown() override { ResetAppState(); }
};

TEST_F(BrowserAddresses, AssignmentPageNamesItsFieldsInOrder) {
  // The address is compared as one string, so the order of the fields and the empty cpno at the
  // end are part of the expectation.
  EXPECT_EQ(AssignmentPageAddress("123"),
            "http://127.0.0.1:8750/p_vlm_get_essay_work.asp?key=clientkey&pno=A123&workId=123"
            "&mode=GETHTM&cpno=");
}

TEST_F(BrowserAddresses, TeacherReviewGetsAFreshTidOnEveryCall) {
  // The tid cannot be predicted, so it is captured as digits while the anchored pattern fixes
  // everything around it.
  const QRegularExpression form(
      "^http://127\\.0\\.0\\.1:8750/p_get_essay_work_teacher\\.asp\\?tid=(\\d+)"
      "&key=clientkey&pno=A123&workId=123$");
  const auto first = form.match(TeacherReviewAddress("123"));
  const auto second = form.match(TeacherReviewAddress("123"));
  // Both matches are asserted first, because a failed match captures an empty string and the
  // comparison below would then say nothing about the tid.
  ASSERT_TRUE(first.hasMatch());
  ASSERT_TRUE(second.hasMatch());
  EXPECT_NE(first.captured(1), second.captured(1));
}

TEST(BrowserLinks, OnlyWebAddressesCountAsWebAddresses) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"http://127.0.0.1:8750/_htmls/VLM_manual.htm", true},
      {"https://example.org/", true},
      {"HTTP://127.0.0.1/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"cmd:show:1", false},
      {"velmora-page:3", false},
      {"about:blank", false},
      {"ftp://127.0.0.1/", false},
      {"http:///nohost", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(QUrl(c.url)), c.web) << c.url;
}

TEST(BrowserLinks, CommandOriginIsTrustedForWrittenPagesAndConfiguredServersOnly) {
  // The list holds an empty root on purpose: it must not act as a prefix that every address
  // matches.
  const QStringList roots = {"http://127.0.0.1:8750/", "", "https://campus.example.org/app/"};
  const struct {
    const char* origin;
    bool trusted;
  } cases[] = {
      {"velmora-page:12", true},
      {"http://127.0.0.1:8750/p_decode.asp", true},
      {"http://127.0.0.1:8750", true},
      {"https://campus.example.org/app/review.asp?x=1", true},
      {"https://CAMPUS.example.org:443/app/", true},
      {"http://127.0.0.1:8751/p_decode.asp", false},
      {"https://127.0.0.1:8750/", false},
      {"http://127.0.0.1.evil.example/", false},
      {"https://campus.example.org/other/app/", false},
      {"https://campus.example.org/application", false},
      {"http://user@evil.example/127.0.0.1:8750/", false},
      {"file:///tmp/page.htm", false},
      {"about:blank", false},
      {"data:text/html,hi", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTrustedCommandOrigin(QUrl(c.origin), roots), c.trusted) << c.origin;
  // The same address is accepted above; with no configured roots it must be refused.
  EXPECT_FALSE(IsTrustedCommandOrigin(QUrl("http://127.0.0.1:8750/"), {}));
}

TEST(WrittenPage, Big5DeclarationIsFoundInTheHeadOnly) {
  // The charset name has to end after "big5", so "big5-hkscs" is a different one, and neither body
  // text nor a meta element in the body counts.
  const struct {
    const char* html;
    bool big5;
  } cases[] = {
      {"<html><head><meta http-equiv='Content-Type' content='text/html; charset=big5'>", true},
      {"<html><head><META CHARSET=\"BIG5\"></head>", true},
      {"<html><head><meta charset='utf-8'></head><body>charset=big5</body>", false},
      {"<html><head></head><body><meta charset=big5></body>", false},
      {"<html><head><meta charset=big5-hkscs></head>", false},
      {"plain text", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DeclaresBig5Charset(c.html), c.big5) << c.html;
}

TEST(WrittenPage, Big5PageIsServedInBig5WithReferencesForWhatBig5CannotHold) {
  // "们" (U+4EEC) has no Big5 code; "?" of the page itself stays as it is.
  const QString html = QString::fromUtf8(
      "<html><head><meta charset=big5></head><body>辨析結果 ? 我们</body></html>");
  // The page carries a "?" of its own because a lossy conversion typically writes "?" for a
  // character it cannot hold; the two must not be confused.
  const EncodedPage page = EncodeWrittenPage(html);
  EXPECT_EQ(page.mimeType, "text/html;charset=big5");
  // The expected bytes are joined from two parts: text Big5 can hold, converted, then plain ASCII
  // starting with the reference. 0x4EEC is 20204 in decimal.
  EXPECT_EQ(
      page.bytes,
      ToCp950(QString::fromUtf8("<html><head><meta charset=big5></head><body>辨析結果 ? 我")) +
          "&#20204;</body></html>");
}

TEST(WrittenPage, PageWithoutBig5IsServedAsUtf8) {
  // The same simplified character appears here, but UTF-8 can hold it, so no numeric reference may
  // appear.
  const QString html = QString::fromUtf8("<html><body>辨析結果 我们</body></html>");
  const EncodedPage page = EncodeWrittenPage(html);
  EXPECT_EQ(page.mimeType, "text/html;charset=utf-8");
  EXPECT_EQ(page.bytes, html.toUtf8());
}

TEST(WrittenPage, NamedFacesKeepTheirNameAndGetInstalledStandIns) {
  const QString sans = "Liberation Sans, DejaVu Sans, Noto Sans CJK TC, sans-serif";
  const QString serif = "Liberation Serif, DejaVu Serif, Noto Serif CJK TC, serif";
  struct Case {
    const char* name;
    QString page;
    QString shown;
  };
  const Case cases[] = {
      {"style attribute", "<tr style='font-family: Arial; font-size: 15px'>",
       "<tr style='font-family: Arial, " + sans + "; font-size: 15px'>"},
      {"font element", "<font face='Arial' size='4'>",
       "<font face='Arial, " + sans + "' size='4'>"},
      {"serif face without blanks", "<div style='font-family:Cambria; color:#333'>",
       "<div style='font-family:Cambria, " + serif + "; color:#333'>"},
      {"kai face", QString::fromUtf8("<span style=\"font-family: 標楷體\">"),
       QString::fromUtf8("<span style=\"font-family: 標楷體, AR PL UKai TW, Noto Serif CJK TC, "
                         "serif\">")},
      {"stand-ins come before the generic family", "<p style='font-family: Arial, sans-serif'>",
       "<p style='font-family: Arial, " + sans + "'>"},
      {"style element", "<style>b { font-family: Cambria; }</style>",
       "<style>b { font-family: Cambria, " + serif + "; }</style>"},
      {"other faces stay", "<p style='font-family: Courier'>", "<p style='font-family: Courier'>"},
      {"text is not a tag", "<p>font-family: Arial; face='Arial'</p>",
       "<p>font-family: Arial; face='Arial'</p>"},
  };
  // None of these pages declares Big5, which is why the encoded bytes can be compared with the
  // UTF-8 form of the expected text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithFontFallbacks(c.page), c.shown);
    // Every page written into a browser control gets them.
    EXPECT_EQ(EncodeWrittenPage(c.page).bytes, c.shown.toUtf8());
  }
}

TEST(PageScripts, StringLiteralKeepsAnyTextInsideTheString) {
  EXPECT_EQ(JsStringLiteral("chk"), "\"chk\"");
  // The literal is delimited by double quotes, so the single quote stays bare while the double
  // quote and the backslash are escaped.
  EXPECT_EQ(JsStringLiteral("a'b\"c\\d"), "\"a'b\\\"c\\\\d\"");
  // U+2028 ends a line in older JavaScript and would break the literal; "</script>" would end the
  // surrounding script element in HTML, so its slash is escaped.
  EXPECT_EQ(JsStringLiteral(QString("x") + QChar(0x2028) + "</script>"), "\"x\\u2028<\\/script>\"");
  EXPECT_EQ(JsStringLiteral("a\nb"), "\"a\\nb\"");
}

TEST(PageScripts, AnswersAreReadFromJson) {
  const QList<PageField> fields =
      ParseFieldsAnswer(R"([{"id":"chk1","type":"checkbox","value":"11","checked":true},)"
                        R"({"id":"rec1","type":"hidden","value":"It's fine.","checked":false}])");
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(fields.size(), 2);
  EXPECT_EQ(fields[0].id, "chk1");
  EXPECT_TRUE(fields[0].checked);
  EXPECT_EQ(fields[1].value, "It's fine.");
  // An answer that is not JSON gives an empty list instead of a failure.
  EXPECT_TRUE(ParseFieldsAnswer("not json").isEmpty());
  EXPECT_EQ(ParseValueAnswer("\"v\""), std::optional<QString>("v"));
  // A JSON null and an empty answer both mean that there is no value.
  EXPECT_EQ(ParseValueAnswer("null"), std::nullopt);
  EXPECT_EQ(ParseValueAnswer(""), std::nullopt);
}

}  // namespace
}  // namespace vm
