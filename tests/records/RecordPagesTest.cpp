/*
 * Checks the text layer of the record pages: parsing and joining record dates, the HTML of the
 * sentence list and of the day table, and the query that picks the listed sentences. The page
 * tests pass rows straight to the builders and inspect the returned string, either literally or by
 * reading fields and boxes back. Only the listing test needs the database fixture. Expected markup
 * is compared exactly in places, so a change of spacing or quotes in a builder shows up here.
 */
#include <QLocale>
#include <memory>

#include "platform/Database.h"
#include "records/RecordDates.h"
#include "records/SentenceListPage.h"
#include "records/WorkRecPage.h"
#include "startup/AppState.h"
#include "startup/HtmlFrame.h"
#include "tests/records/RecordsFixture.h"

namespace vm::test {
namespace {

// The frame is read when a test runs, after every static text is made.
QString pageStart() {
  return GetHtmlFrame("HEADER", "") +
         "<body scroll='auto'  ONDRAGSTART='window.event.returnValue=false' "
         "ONCONTEXTMENU='window.event.returnValue=false' "
         "onSelectStart='event.returnValue=false'>\r\n"
         "<table width='100%' border='0'>\r\n";
}
QString pageEnd() { return "</table>\r\n" + GetHtmlFrame("FOOTER", ""); }

TEST(RecordDatesTest, OnlyWholeDaysInTheRecordDateFormAreDays) {
  struct Case {
    const char* text;
    QDate day;
  };
  // A null QDate marks text that must be refused. The refused texts cover a missing or extra part,
  // a month or day out of range, a sign, other separators and trailing text.
  const Case cases[] = {
      {"2014/3/2", QDate(2014, 3, 2)},
      {"2014/03/02", QDate(2014, 3, 2)},
      {" 2014/11/20 ", QDate(2014, 11, 20)},
      {"", QDate()},
      {"2014/3", QDate()},
      {"2014/13/1", QDate()},
      {"2014/2/30", QDate()},
      {"2014/-3/2", QDate()},
      {"2014/3/2/1", QDate()},
      {"2014-03-02", QDate()},
      {"2014/3/2' or 1=1", QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRecordDate(c.text).value_or(QDate()), c.day);
  }
  // A day list drops entries that are no day; the record-date form round trips.
  EXPECT_EQ(ParseDayList("2014/3/2##2014/11/20#"), (QList<QDate>{kDay1, kDay3}));
  // Joining writes no leading zeros and no closing separator, although parsing accepts both.
  EXPECT_EQ(JoinDayList({kDay1, kDay3}), "2014/3/2#2014/11/20");
  EXPECT_EQ(RecordDateOfStored("2014-03-02"), "2014/3/2");
}

TEST(SentenceListPageTest, RowIsWrittenWithItsFieldBoxAndLinkAndNoInlineStyleOrScript) {
  // The 7 is the listing number. It ends up in the page's script as a guard, so rows that arrive
  // for a replaced listing are refused.
  const QString page = BuildSentenceListPage({{"12345600001", "I am here."}}, 7);
  EXPECT_TRUE(page.contains(
      "<tr><td class='box'><input type='HIDDEN' name='rec1' id='rec1' value=\"I am here.\">"
      "<input type='checkbox' name='chk1' id='chk1' value='12345600001'></td>"
      "<td><a href='javascript:;'>I am here.</a></td></tr>\r\n"));
  EXPECT_TRUE(page.startsWith(GetHtmlFrame("HEADER", "")));
  EXPECT_TRUE(page.endsWith(GetHtmlFrame("FOOTER", "")));
  EXPECT_TRUE(page.contains("<table width='100%' border='0' class='sentences' id='sentences'>"));
  // One style and one handler for the list; rows numbered on from a given number.
  EXPECT_EQ(page.count("<style>"), 2);  // the frame's and the list's
  // A single double-click listener serves the whole list, so rows added later need no handler of
  // their own.
  EXPECT_EQ(page.count("addEventListener('dblclick'"), 1);
  EXPECT_TRUE(page.contains("if(listing!==7)return false;"));
  EXPECT_FALSE(page.contains("onmouseover"));
  // Later batches carry on the numbering: two rows starting at 201 become 201 and 202, hence the
  // box chk202.
  EXPECT_EQ(SentenceRowsHtml({{"1", "a"}, {"2", "b"}}, 201).count("<tr>"), 2);
  EXPECT_TRUE(SentenceRowsHtml({{"1", "a"}, {"2", "b"}}, 201).contains("id='chk202'"));
  EXPECT_FALSE(BuildSentenceListPage({}).contains("<tr>"));
}

TEST(SentenceListPageTest, EverySentenceAndIdReadsBackWhole) {
  // Each row tries to break out of a different place: double quotes end the hidden field's value,
  // tags end the link, a script element would run, and the single quote in the last id ends the
  // checkbox's value.
  const QList<ListedSentence> rows{
      {"1", "Say \"hi\" & go."},
      {"2", "a<b> c</font></a>"},
      {"3", "It's <script>alert(1)</script>"},
      {"4'><b>x", "Plain."},
  };
  const QString page = BuildSentenceListPage(rows);
  const ReadBackPage read(page);
  ASSERT_EQ(read.fields.size(), rows.size());
  // Page rows count from 1 and the list from 0, so row n is compared with rows[n - 1].
  for (int n = 1; n <= rows.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(read.fields.value(n), rows[n - 1].sentence);
    EXPECT_EQ(read.boxes.value(n), rows[n - 1].sid);
  }
  EXPECT_FALSE(page.contains("<script>alert"));
  // The visible link text must be escaped too; reading the fields back covers only the attribute
  // values.
  EXPECT_TRUE(page.contains(">Say &quot;hi&quot; &amp; go.</a>"));
}

class SentenceListingTest : public RecordsTest {};

TEST_F(SentenceListingTest, ListsUndeletedSingleSentencesOfTheDaysOldestFirst) {
  AddStandardRows();
  AddCorrect("107", "Also day one.", kDay1);
  // An empty essay id counts as no essay, just like a single sentence's usual id, so 108 must be
  // listed.
  AddCorrect("108", "Empty essay id.", kDay3, "N", "");
  struct Case {
    const char* dates;
    QStringList sids;
  };
  // An empty string means every day, while days named newest first still come out oldest first.
  // For 2014/11/20#2014/3/2 the March sids 101, 102 and 107 precede 106 and 108.
  const Case cases[] = {
      // Within a day the stored order holds: 107 and 108 came last.
      {"", {"101", "102", "107", "106", "108"}},
      {"2014/3/5", {}},
      {"2014/11/20#2014/3/2", {"101", "102", "107", "106", "108"}},
      {"2014/11/20", {"106", "108"}},
      {"2014/1/1", {}},
      // A list that names no day lists nothing, never every day.
      {"#", {}},
  };
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates);
    QStringList sids;
    for (const ListedSentence& row : ReadDaySentences(*db, c.dates)) sids << row.sid;
    EXPECT_EQ(sids, c.sids);
  }
  const QList<ListedSentence> all = ReadDaySentences(*db, "");
  // Index 1 is sid 102. The typographic apostrophe in the database must reach the list as a plain
  // one.
  EXPECT_EQ(all[1].sentence, "It's mine.");  // stored with U+2019
}

TEST(WorkRecPageTest, DayRowsShowTheRecordDateAndGroupedCounts) {
  // The default locale is shared by the whole process, so it is saved here and put back at the
  // end; otherwise later tests would format numbers under the locale set last.
  const QLocale programLocale;
  QLocale::setDefault(QLocale::c());
  // The checks column has no input of its own: it is correct plus wrong, here 1234 + 0, which is
  // why 1,234 appears twice in the row.
  const QString page = BuildWorkRecPage({{kDay3, 1234, 0}});
  EXPECT_EQ(page,
            pageStart() +
                "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFCC00'>\r\n"
                "<td width='10%' align='center'></td>\r\n"
                "<td width='30%' align='left'>日期</td>\r\n"
                "<td width='20%' align='right'>分析次數</td>\r\n"
                "<td width='20%' align='right'>正確句子</td>\r\n"
                "<td width='20%' align='right'>犯錯次數</td>\r\n"
                "</tr>\r\n"
                "<tr height='30' style='font-family: Arial; font-size: 15px; color: #FFFFFF'>\r\n"
                "<td width='10%' align='center'><input type='checkbox' name='chk1' id='chk1' "
                "value='2014/11/20'></td>\r\n"
                "<td width='30%' align='left'>2014/11/20</td>\r\n"
                "<td width='20%' align='right'>1,234</td>\r\n"
                "<td width='20%' align='right'>1,234</td>\r\n"
                "<td width='20%' align='right'>0</td>\r\n"
                "</tr>\r\n" +
                pageEnd());
  struct Case {
    qint64 correct, wrong;
    const char* checks;
  };
  // The learner's Traditional Chinese locale groups by thousands as well.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
  // The sum is grouped, not its parts: 999 + 1 has to give 1,000 though neither number needs a
  // separator, and 1000000 + 234567 needs two.
  const Case cases[] = {{0, 1, "1"}, {999, 1, "1,000"}, {1000000, 234567, "1,234,567"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checks);
    const QString row = BuildWorkRecPage({{kDay1, c.correct, c.wrong}});
    EXPECT_TRUE(row.contains(QString("<td width='20%' align='right'>") + c.checks + "</td>"));
  }
  QLocale::setDefault(programLocale);
}

}  // namespace
}  // namespace vm::test
