#include <QLocale>

#include "platform/Database.h"
#include "records/ErrListPage.h"
#include "records/ErrSentencePage.h"
#include "records/ErrorStatistics.h"
#include "records/LikePattern.h"
#include "startup/AppState.h"
#include "startup/HtmlText.h"
#include "tests/errstats/ErrStatsFixture.h"

namespace vm::test {
namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

ErrorStatistics Read() {
  return ReadErrorStatistics(App().env.ErrTypeDbConnectString, App().env.UserDbConnectString);
}

TEST(LikePatternTest, PrefixWildcardsAndTheEscapeAreEscaped) {
  const struct {
    const char* prefix;
    const char* pattern;
  } cases[] = {{"AR", "AR%"}, {"A_", "A\\_%"}, {"5%", "5\\%%"}, {"a\\b", "a\\\\b%"}, {"", "%"}};
  for (const auto& c : cases) EXPECT_EQ(LikePrefixPattern(c.prefix), c.pattern) << c.prefix;
}

TEST(PageTextTest, CountsShowTheLocaleGroupingAndValuesAreEscaped) {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
  EXPECT_EQ(GroupedCount(1234), "1,234");
  EXPECT_EQ(GroupedCount(7), "7");
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(HtmlText("<a href='x'>&\""), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;");
  // Nothing that could end the string, the script or the element, and no
  // "%" that a javascript: address would decode, stays as it is.
  EXPECT_EQ(ScriptQuotedText(U("AR001 冠詞")), U("AR001 冠詞"));
  EXPECT_EQ(ScriptQuotedText("a'\"\\%<\n"), "a\\u0027\\u0022\\u005c\\u0025\\u003c\\u000a");
}

class ErrorStatisticsTest : public ErrStatsTest {};

// Sentences the learner deleted ('D') wait only for the upload: they count
// nowhere, and a code or category holding only such sentences is left out.
TEST_F(ErrorStatisticsTest, CategoriesAndCodesWithoutSentencesAreLeftOut) {
  AddCategory("AR", U("冠詞錯誤"));
  AddCategory("CP", U("大小寫錯誤"));
  AddCategory("X ", "unlisted");
  AddCategory("A_", "underscore");
  AddCode("AR002", QVariant());
  AddCode("AR001", U(" a 與 an "));
  AddCode("AR003", "never made");
  AddCode("CP001", "capital");
  AddCode("A_1", "underscore code");
  AddSentence("AR001", "one");
  AddSentence("AR001", "deleted but not yet synchronised", "D");
  AddSentence("AR003", "deleted, the code's only one", "D");
  AddSentence("CP001", "deleted, the category's only one", "D");
  AddSentence("ar002", "lower-case code");
  AddSentence("A_1", "underscore");
  AddSentence("AB1", "would match A_ as a wildcard");
  AddSentence("X99", "a code the catalogue does not list");

  const ErrorStatistics statistics = Read();
  ASSERT_TRUE(statistics.ok);
  ASSERT_EQ(statistics.categories.size(), 3u);

  const ErrCategoryCount& underscore = statistics.categories[0];
  EXPECT_EQ(underscore.id, "A_");
  EXPECT_EQ(underscore.count, 1);  // "A_" matches itself only, not "AB1" or "AR..."
  ASSERT_EQ(underscore.codes.size(), 1u);
  EXPECT_EQ(underscore.codes[0].code, "A_1");

  const ErrCategoryCount& articles = statistics.categories[1];
  EXPECT_EQ(articles.id, "AR");
  EXPECT_EQ(articles.name, U("冠詞錯誤"));
  EXPECT_EQ(articles.count, 2);
  ASSERT_EQ(articles.codes.size(), 2u);
  EXPECT_EQ(articles.codes[0].code, "AR001");
  EXPECT_EQ(articles.codes[0].outline, U("a 與 an"));
  EXPECT_EQ(articles.codes[0].count, 1);
  EXPECT_EQ(articles.codes[1].code, "AR002");
  EXPECT_EQ(articles.codes[1].outline, "Null");
  EXPECT_EQ(articles.codes[1].count, 1);

  // Sentences under a code the catalogue does not list: the category shows
  // with an empty code table.
  const ErrCategoryCount& unlisted = statistics.categories[2];
  EXPECT_EQ(unlisted.id, "X");
  EXPECT_EQ(unlisted.count, 1);
  EXPECT_TRUE(unlisted.codes.empty());
}

TEST_F(ErrorStatisticsTest, AMissingCatalogueGivesNoStatistics) {
  AddCategory("AR", "articles");
  AddSentence("AR001", "one");
  App().env.ErrTypeDbConnectString = scratch_.file("missing.mdb");
  const ErrorStatistics statistics = Read();
  EXPECT_FALSE(statistics.ok);
  EXPECT_TRUE(statistics.categories.empty());
}

TEST_F(ErrorStatisticsTest, EveryCodeRowOfTheCatalogueLetsEventsRun) {
  AddCategory("AR", "articles");
  AddCode("AR001", "shown");
  AddCode("AR002", "not shown");
  AddSentence("AR001", "one");
  int calls = 0;
  ReadErrorStatistics(App().env.ErrTypeDbConnectString, App().env.UserDbConnectString,
                      [&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST(ErrListPageTest, ValuesAreEscapedAndCodesTravelEncodedInTheLinks) {
  const std::vector<ErrCategoryCount> categories{
      {"A'B", "<b>name</b>", 1, {{"A'B%1", "x < y & z", 1}}}};
  const QString page = BuildErrListPage(categories, {"off.png", "on.png"});
  EXPECT_TRUE(page.contains("&lt;b&gt;name&lt;/b&gt;"));
  EXPECT_TRUE(page.contains("x &lt; y &amp; z"));
  EXPECT_FALSE(page.contains("A'B"));
  EXPECT_TRUE(page.contains("id='divA&#39;B'"));
  EXPECT_TRUE(page.contains("javascript:extendArea(&#39;A\\u0027B&#39;);"));
  EXPECT_TRUE(page.startsWith("<html>"));
  EXPECT_TRUE(page.endsWith("</html>\r\n"));
}

TEST(ErrListPageTest, LinksAskForWhatTheyName) {
  using Kind = ErrListLink::Kind;
  const struct {
    QString url;
    Kind kind;
    QString code;
  } cases[] = {
      {"cmd:errcode:AR001", Kind::ShowSentences, "AR001"},
      {"rem:errcode:AR001", Kind::ChooseCode, "AR001"},
      {"rem:clear", Kind::ClearChoice, ""},
      {"cmd:errcode:A'B%1", Kind::ShowSentences, "A'B%1"},
      {"cmd:passEngine", Kind::None, ""},
      {"rem:clearer", Kind::None, ""},
  };
  for (const auto& c : cases) {
    const ErrListLink link = ReadErrListLink(c.url);
    EXPECT_EQ(link.kind, c.kind) << c.url.toStdString();
    EXPECT_EQ(link.code, c.code) << c.url.toStdString();
  }
  EXPECT_EQ(ErrCodeLink(kErrCodeCommand, U("A_1 冠")), "cmd:errcode:A_1%20%E5%86%A0");
}

TEST(SentenceStyleTest, MarkedPartsStandOnWhiteAndNothingElseIsLost) {
  const QString white = "<span style='background-color: #FFFFFF'>";
  const struct {
    const char* sentence;
    QString shown;
  } cases[] = {
      {"No marks at all.", "No marks at all."},
      {"He *go* home.", "He " + white + "go</span> home."},
      {"I like *apple*", "I like " + white + "apple</span>"},
      {"a**b", "a" + white + "</span>b"},
      {"a*b*c*d", "a" + white + "b</span>c" + white + "d</span>"},
      {"x < *&y*", "x &lt; " + white + "&amp;y</span>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetSentenceStyle(QString::fromUtf8(c.sentence)),
              "<p style='margin-top:0px;margin-bottom:0px;'>" + c.shown + "</p>")
        << c.sentence;
  }
}

class ErrSentencePageTest : public ErrStatsTest {};

TEST_F(ErrSentencePageTest, ACodeListsItsOwnSentencesAsStoredInTheirOrder) {
  const QString stored = ToStoredText("  I *dont* know it's here.  ");
  AddSentence("A_1", "first");
  AddSentence("AB1", "a wildcard would take this one");
  AddSentence("a_1", stored);
  AddSentence("A_1", "deleted", "D");
  AddSentence("A_12", "longer code");

  const std::optional<QStringList> sentences =
      ReadErrSentences(App().env.UserDbConnectString, "A_1");
  ASSERT_TRUE(sentences);
  EXPECT_EQ(*sentences, QStringList({"first", stored}));

  const QString page = BuildErrSentencePage(*sentences, "bg.jpg");
  EXPECT_TRUE(page.contains("background='bg.jpg'"));
  // Trimmed, and the stored right single quotation mark stays.
  EXPECT_TRUE(
      page.contains(QString::fromUtf8("'>I <span style='background-color: #FFFFFF'>"
                                      "dont</span> know it\u2019s here.</p>")));
  EXPECT_FALSE(page.contains("deleted"));

  EXPECT_EQ(ReadErrSentences(App().env.UserDbConnectString, "SP001"), QStringList());
  EXPECT_FALSE(ReadErrSentences(scratch_.file("missing.mdb"), "A_1"));
}

}  // namespace
}  // namespace vm::test
