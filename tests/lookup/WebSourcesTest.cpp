/*
 * Checks the web sites offered for searching: splitting the server's list into three sets,
 * choosing a site in each set, keeping the choices in a file, and building the address to open.
 * The parsing and encoding tests work on literals, while the fixture tests go through the server,
 * the choice file and the shared App state. The order matters throughout: a list is filled first,
 * then a selection is made or restored, and only then can a search open a site.
 */
#include <QUrl>

#include "platform/Cp950.h"
#include "records/lookup/WebSearch.h"
#include "records/lookup/WebSourceLists.h"
#include "startup/AppState.h"
#include "tests/lookup/LookupFixture.h"

namespace vm::test {
namespace {

QStringList Names(const QList<WebSite>& sites) {
  QStringList names;
  for (const WebSite& site : sites) names << site.name;
  return names;
}

TEST(WebSourceListsTest, SiteListRepliesFillTheThreeSets) {
  struct Case {
    const char* name;
    const char* reply;
    QStringList chinese;  // set 0
    QStringList english;  // sets 1 and 2
  };
  // Records are divided by <@> and hold a name, two language fields and an address. In a record
  // with ||, # is an ordinary character, so B#1 stays whole. A cn record in either case goes to
  // set 0, and an en record to both other sets. After an empty record nothing more is read, which
  // is why B is missing in the third row.
  const Case cases[] = {
      {"fields split at ||",
       "A||CN||CN||http://a.example.org/?q=<String2chk><@>B#1||en||en||http://b.example.org/"
       "<String2chk><@>C||x||en||https://c.example.org/",
       {"A"},
       {"B#1", "C"}},
      {"fields split at # without ||",
       "A#cn#cn#http://a.example.org/<@>B#en#en#http://b.example.org/",
       {"A"},
       {"B"}},
      {"an empty record ends the list",
       "A||cn||cn||http://a.example.org/<@><@>B||en||en||http://b.example.org/",
       {"A"},
       {}},
      {"records with too few fields are skipped",
       "ERR_KEY<@>A||cn||cn<@>B||en||en||http://b.example.org/",
       {},
       {"B"}},
      {"only web addresses are offered",
       "A||en||en||javascript:alert(1)<String2chk><@>B||en||en||file:///etc/<String2chk>"
       "<@>C||en||en||https://c.example.org/?q=<String2chk>",
       {},
       {"C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebSourceLists lists;
    lists.Fill(QString::fromUtf8(c.reply));
    EXPECT_EQ(Names(lists.Sites(kChineseToEnglish)), c.chinese);
    EXPECT_EQ(Names(lists.Sites(kEnglishExamples)), c.english);
    EXPECT_EQ(Names(lists.Sites(kCollocationExamples)), c.english);
    // Filling alone chooses nothing: -1 stands until a selection is made or restored.
    for (int set = 0; set < kWebSourceSets; ++set) EXPECT_EQ(lists.Selected(set), -1);
  }
  WebSourceLists lists;
  lists.Fill("A||CN||CN||http://a.example.org/?q=<String2chk>");
  // The language is stored in lower case, so CN comes back as cn.
  EXPECT_EQ(lists.Sites(0).value(0), (WebSite{"A", "cn", "http://a.example.org/?q=<String2chk>"}));
  EXPECT_EQ(ReplaceSearchPlaceholder("x##String2chk##y##String2chk##"),
            "x<String2chk>y<String2chk>");
}

TEST(WebSourceListsTest, RememberedLineSelectsByNameOrPosition) {
  const QList<WebSite> sites{
      {"Alpha", "en", "http://a/"}, {"Beta Site", "en", "http://b/"}, {"Gamma", "en", "http://c/"}};
  struct Case {
    const char* line;
    int index;
  };
  // A number counts positions from 0, so "1" is Beta Site, while "3" is one past the last site and
  // falls back to 0. Names must match in full and in case; a line that fits nothing selects the
  // first site.
  const Case cases[] = {
      {"", 0},  {"1", 1},         {"2", 2},         {"7", 0},    {"3", 0},
      {"x", 0}, {"Beta Site", 1}, {"beta site", 0}, {"Gone", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(RememberedIndex(sites, c.line), c.index);
  }
  // With no sites there is no first one to fall back to, so the result is -1.
  EXPECT_EQ(RememberedIndex({}, "Alpha"), -1);
}

TEST(WebSearchTest, SearchAddressCarriesTheTextPercentEncoded) {
  const WebSite chinese{"C", "cn", "https://c.example.org/w?q=<String2chk>"};
  const WebSite english{"E", "en", "https://e.example.org/s/<String2chk>?again=<String2chk>"};
  const WebSite chinesePath{"P", "cn", "https://p.example.org/搜尋/<String2chk>"};
  const WebSite notWeb{"F", "en", "ftp://f.example.org/<String2chk>"};
  struct Case {
    const char* name;
    int set;
    const char* text;
    const WebSite& site;
    const char* address;
  };
  // For set 0 the text becomes Simplified before it is encoded: 蘋 turns into 苹, which is E8 8B B9
  // in UTF-8. The second row shows that this does not hang on the site's language.
  const Case cases[] = {
      {"Traditional Chinese reaches the site Simplified", 0, "蘋果", chinese,
       "https://c.example.org/w?q=%E8%8B%B9%E6%9E%9C"},
      {"also on a site that is not cn", 0, "蘋果", english,
       "https://e.example.org/s/%E8%8B%B9%E6%9E%9C?again=%E8%8B%B9%E6%9E%9C"},
      {"blanks are encoded", 1, "make a decision", english,
       "https://e.example.org/s/make%20a%20decision?again=make%20a%20decision"},
      {"blanks are encoded on a cn site", 2, "make a decision", chinese,
       "https://c.example.org/w?q=make%20a%20decision"},
      {"no text changes the address around it", 1, "a&b=c#d/e?f%", chinese,
       "https://c.example.org/w?q=a%26b%3Dc%23d%2Fe%3Ff%25"},
      {"an empty text leaves an empty query", 1, "", chinese, "https://c.example.org/w?q="},
      {"a cn site's own address is encoded", 1, "x", chinesePath,
       "https://p.example.org/%E6%90%9C%E5%B0%8B/x"},
      {"only web addresses are made", 1, "x", notWeb, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Encoding comes first and covers characters such as &, # and ?, so the text put in place of a
    // marker cannot start a new parameter or fragment. Every marker in the address is filled, as
    // the site with two of them shows.
    EXPECT_EQ(SearchAddress(c.site, EncodeSearchText(c.set, QString::fromUtf8(c.text))),
              QString::fromUtf8(c.address));
  }
}

class WebSourcesTest : public LookupTest {
 protected:
  // Names the chosen site of each set in set order. A set without a choice gives "-", so that a
  // position in the list still tells the set.
  QStringList Selections(const WebSourceLists& lists) {
    QStringList names;
    for (int set = 0; set < kWebSourceSets; ++set)
      names << (lists.Chosen(set) ? lists.Chosen(set)->name : QString("-"));
    return names;
  }
};

TEST_F(WebSourcesTest, ChoicesAreRememberedFromOneLoadToTheNext) {
  const QString google = QString::fromUtf8("Google 翻譯");
  WebSourceLists first;
  EXPECT_FALSE(first.GetCollectUrlSet().startsWith("ERR"));
  EXPECT_EQ(server_->LastReceived("p_getwebhelper.asp")->rawBody, "key=r2key");
  // Nothing has been saved in this test yet, so these are the defaults a load settles on by
  // itself.
  EXPECT_EQ(Selections(first),
            (QStringList{google, "Cambridge Dictionary", "Cambridge Dictionary"}));
  first.Select(kEnglishExamples, 2);
  first.Select(kCollocationExamples, 1);
  ASSERT_TRUE(first.SaveChoices());
  // The file holds one name for each set, in set order, as Code Page 950 with CRLF line ends.
  const QByteArray saved = ToCp950(google + "\r\nYouGlish\r\nLudwig\r\n");
  EXPECT_EQ(ReadFile(WebSourceLists::FilePath()), saved);

  WebSourceLists second;
  second.GetCollectUrlSet();
  // No separate call restores the choices here: loading the list does it.
  EXPECT_EQ(Selections(second), (QStringList{google, "YouGlish", "Ludwig"}));

  // An offline start lists nothing, and its close keeps the choices.
  server_->SetServerOnline(false);
  WebSourceLists offline;
  EXPECT_EQ(offline.GetCollectUrlSet(), "ERR_CONNECT_FAILED");
  EXPECT_EQ(Selections(offline), (QStringList{"-", "-", "-"}));
  // Saving reports success but must leave the file alone when no site is listed; writing the empty
  // choices would make one offline start forget them all.
  ASSERT_TRUE(offline.SaveChoices());
  EXPECT_EQ(ReadFile(WebSourceLists::FilePath()), saved);
}

TEST_F(WebSourcesTest, SearchOpensTheChosenSiteAndReportsTheUse) {
  WebSourceLists lists;
  lists.Fill("E||en||en||https://e.example.org/?q=<String2chk>");
  // Needed because Fill selects nothing, and a set without a choice opens nothing.
  lists.SelectRemembered();
  QList<QUrl> opened;
  // Takes the place of the browser and collects the addresses in the order they are opened.
  auto open = [&opened](const QUrl& url) { opened << url; };

  RunWebSearch(kEnglishExamples, "  make up ", lists, open);
  EXPECT_EQ(App().handoff.WordBankMode, "eng2xpl");
  // No site for the Chinese search: nothing opens, the use is still reported.
  RunWebSearch(kChineseToEnglish, QString::fromUtf8("蘋果"), lists, open);
  EXPECT_EQ(App().handoff.WordBankMode, "chn2eng");
  RunWebSearch(kCollocationExamples, "make a decision", lists, open);
  EXPECT_EQ(App().handoff.WordBankMode, "collo");

  // Three searches open two addresses, as the list has no cn site. The check must stop the test
  // here, since the next lines index into the list.
  ASSERT_EQ(opened.size(), 2);
  // QUrl's default text form shows %20 as a blank, so the fully encoded form is compared.
  EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), "https://e.example.org/?q=make%20up");
  EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded), "https://e.example.org/?q=make%20a%20decision");
  EXPECT_EQ(LoggedUses(), (QStringList{"eng2xpl", "chn2eng", "collo"}));
}

}  // namespace
}  // namespace vm::test
