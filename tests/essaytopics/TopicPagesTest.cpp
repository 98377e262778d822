// The topic pages and the essay list page: rows in, HTML out.
#include <gtest/gtest.h>

#include "essay/AssignmentList.h"
#include "essay/EssayListPage.h"
#include "essay/EssayTopicPages.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/ui/browser/BrowserControl.h"
#include "tests/essaytopics/TopicsFixture.h"

namespace vm::test {
namespace {

const QString kRoot = QStringLiteral("http://127.0.0.1:1/");
const QString kNoAssignmentLine = QStringLiteral("※目前無作業。您可按 [開新短文] 自定題目練習");

TEST(AssignmentListTest, RepliesGiveTheListAndWhetherItWasFetched) {
  struct Case {
    QString reply;
    bool ok;
    QStringList entries;  // lstWorks entries
  };
  const Case cases[] = {
      {"OK_", true, {}},
      {"ERR_CONNECT_FAILED", false, {}},
      {"", false, {}},
      {"ok_W1#N#d#T", false, {}},
      // Every "OK_" goes, also inside a title; blanks around records go; a
      // record without a title is skipped.
      {"OK_W1#N#6/30#Summer OK_holiday<@> W2#Y#7/1#Rain#2024/5/1#Y <@><@>W3#N#x",
       true,
       {"W1<@>Summer holiday", "W2<@>Rain"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    const AssignmentListReply list = ParseAssignmentList(c.reply);
    EXPECT_EQ(list.ok, c.ok);
    QStringList entries;
    for (const Assignment& a : list.assignments) entries << WorkListEntry(a);
    EXPECT_EQ(entries, c.entries);
  }
  const AssignmentListReply list = ParseAssignmentList("OK_W2#Y#7/1#Rain#2024/5/1#Y<@>W4#X#d#T");
  ASSERT_EQ(list.assignments.size(), 2);
  EXPECT_TRUE(list.assignments[0].handedIn);
  EXPECT_TRUE(list.assignments[0].reviewed);
  EXPECT_EQ(list.assignments[0].changedAt, "2024/5/1");
  EXPECT_FALSE(list.assignments[1].handedIn);  // only exactly "Y" is handed in
}

TEST(AssignmentListTest, TitlesAreFoundByTrimmedWorkId) {
  const QList<QString> works{" W1 <@> Summer ", "W2<@>Rain"};
  bool found = false;
  EXPECT_EQ(TitleInWorkList(works, "W1", &found), "Summer");
  EXPECT_TRUE(found);
  EXPECT_EQ(TitleInWorkList(works, "W9", &found), "");
  EXPECT_FALSE(found);
}

Assignment Work(const QString& id, bool handedIn, bool reviewed = false,
                const QString& changedAt = {}) {
  return {id, handedIn, "6/30", "Title " + id, changedAt, reviewed};
}

AssignmentTopic Topic(const Assignment& work, int practices) {
  AssignmentTopic topic{work, {}, {}};
  topic.figures.count = practices;
  if (practices > 0) {
    topic.figures.latestDay = QDate(2024, 3, 2);
    topic.figures.latestErrors = 1234;
  }
  for (int n = 1; n <= practices; ++n)
    topic.practices << Practice{"E" + QString::number(n), QDate(2024, 3, n), n == 2};
  return topic;
}

TEST(TopicPagesTest, AssignmentLinesShowTheirStateAndLinks) {
  struct Case {
    const char* name;
    AssignmentTopic topic;
    QStringList present;
    QStringList absent;
  };
  const Case cases[] = {
      {"open and never practised",
       Topic(Work("W1", false), 0),
       {"href='cmd:wid:W1'", "未交卷", "<font color='#808080'>---</font>"},
       {"cmd:col:", "id='sysResBlock", "ico_bell.gif", kNoAssignmentLine}},
      {"open and practised twice",
       Topic(Work("W1", false), 2),
       {"href='cmd:wid:W1'", "href='cmd:col:W1'", "選取交卷?", "1,234", "2024/3/2",
        "id='sysResBlockW1'", "checkAllDel('W1',2)", "href='cmd:show:E1'",
        "id='chkdel_W1_1' value='E1'", "id='chkdel_W1_2' value='' style='display:none;'",
        "《交卷》", "（2024-3-1）"},
       {"cmd:res:"}},
      {"handed in and reviewed",
       Topic(Work("W1", true, true), 1),
       {"href='cmd:res:W1'>", "查看教師批閱", "已交卷", kNoAssignmentLine},
       {"cmd:wid:", "cmd:col:", "教師尚未批閱"}},
      {"handed in, not reviewed",
       Topic(Work("W1", true), 0),
       {"href='cmd:res:W1'", "教師尚未批閱", kNoAssignmentLine},
       {"查看教師批閱", "cmd:wid:"}},
      {"changed after practice",
       Topic(Work("W1", false, false, "2024/5/1"), 1),
       {"ico_bell.gif", "請注意！<br />教師在 2024/5/1 修改過題目內容"},
       {kNoAssignmentLine}},
      {"changed, never practised",
       Topic(Work("W1", false, false, "2024/5/1"), 0),
       {},
       {"ico_bell.gif", "請注意"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString page = BuildAssignmentsPage({c.topic}, kRoot);
    for (const QString& text : c.present) EXPECT_TRUE(page.contains(text)) << text.toStdString();
    for (const QString& text : c.absent) EXPECT_FALSE(page.contains(text)) << text.toStdString();
    EXPECT_TRUE(page.contains("href='cmd:tab:1'") && page.contains("href='cmd:tab:2'"));
  }
  EXPECT_TRUE(BuildAssignmentsPage({}, kRoot).contains(kNoAssignmentLine));
  // A reviewed hand-in links both its title and its status to the review.
  EXPECT_EQ(BuildAssignmentsPage({Topic(Work("W1", true, true), 0)}, kRoot).count("cmd:res:W1"), 2);
}

TEST(TopicPagesTest, ValuesFromTheServerAndTheRowsStayText) {
  Assignment work = Work("W'1\"<", false, false, "<b>x</b>");
  work.title = "<script>alert(1)</script> & co";
  work.deadline = "</td>";
  const QString page = BuildAssignmentsPage({Topic(work, 1)}, "http://x/'><script>/");
  EXPECT_FALSE(page.contains("<script>alert"));
  EXPECT_FALSE(page.contains("</td></td>"));
  EXPECT_FALSE(page.contains("<b>x</b>"));
  EXPECT_TRUE(page.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co"));
  EXPECT_TRUE(page.contains("href='cmd:wid:W&#39;1&quot;&lt;'"));
  // In script arguments the id is escaped for the script, then for the attribute.
  EXPECT_TRUE(page.contains("ShowHideSysResultBlock('W\\u00271\\u0022\\u003c')"));
  EXPECT_FALSE(page.contains("'><script>/"));

  OwnTopic own{{"T1", "It's <mine>", false}, {}, {}};
  const QString ownPage = BuildOwnTopicsPage({own}, false, kRoot);
  EXPECT_TRUE(ownPage.contains("It&#39;s &lt;mine&gt;"));
}

TEST(TopicPagesTest, OwnTopicsShowStateAndTheTabsOnlyInTheCampusEdition) {
  OwnTopic interrupted{{"T1", "A", true}, {}, {}};
  OwnTopic finished{{"T2", "B", false}, {}, {}};
  finished.figures.count = 1;
  finished.practices << Practice{"E9", QDate(2024, 1, 5), false};
  const QString desk = BuildOwnTopicsPage({interrupted, finished}, false, kRoot);
  EXPECT_FALSE(desk.contains("cmd:tab:"));
  EXPECT_TRUE(desk.contains("<font color='#CCCC00'>中斷</font>"));
  EXPECT_TRUE(desk.contains("<font color='#CCCCCC'>正常完成</font>"));
  EXPECT_TRUE(desk.contains("href='cmd:wid:T1'") && desk.contains("href='cmd:show:E9'"));
  EXPECT_FALSE(desk.contains("cmd:res:") || desk.contains("cmd:col:"));
  EXPECT_FALSE(desk.contains(kNoAssignmentLine));
  const QString campus = BuildOwnTopicsPage({}, true, kRoot);
  EXPECT_TRUE(campus.contains("color:#FFFF00;' href='cmd:tab:2'"));  // its own tab is lit
  EXPECT_TRUE(campus.contains("color:#CCCCCC;' href='cmd:tab:1'"));
}

EssayListRow ListRow(const QString& id, const QString& finalSet) {
  return {id, "W1", "Quiz " + id, "It's \"mine\" & <yours>", QDate(2024, 3, 2), finalSet, 0};
}

TEST(TopicPagesTest, EssayListOffersTheHandInOnlyWhereItCanBeDone) {
  struct Case {
    const char* name;
    bool column;
    bool finalExists;
    QString finalSet;
    QString expected;  // in the row's hand-in cell; empty: no column at all
  };
  const Case cases[] = {
      {"own topic or desktop", false, false, "N", ""},
      {"finished", true, false, "N", "href='cmd:snd:E1@W1'"},
      {"interrupted", true, false, "A", "<font style='color:#808080;'>---</font>"},
      {"another handed in", true, true, "N", "<font style='color:#808080;'>---</font>"},
      {"handed in", true, true, "Y", "href='cmd:res:W1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EssayListPageInput input;
    input.rows = {ListRow("E1", c.finalSet)};
    input.handInColumn = c.column;
    input.finalExists = c.finalExists;
    input.serverRoot = kRoot;
    const QString page = BuildEssayListPage(input);
    EXPECT_EQ(page.contains("colspan='2'"), c.column);
    if (!c.expected.isEmpty()) {
      EXPECT_TRUE(page.contains(c.expected));
    }
    EXPECT_TRUE(page.contains("name='chk1' id='chk1' value='E1'"));
    EXPECT_TRUE(page.contains("id='rec1' value=\"It&#39;s &quot;mine&quot; &amp; &lt;yours&gt;\""));
    EXPECT_TRUE(page.contains("href='cmd:show:E1'"));
    EXPECT_EQ(page.contains("中斷"), c.finalSet == u"A");
  }
}

TEST(TopicPagesTest, EssayListKeepsTheLineBreaksOfAnEssayAsTheBrowserReadsThem) {
  EssayListPageInput input;
  input.rows = {ListRow("E1", "N")};
  input.rows[0].newEssay = "First line.\r\nSecond line.\r\n\r\nThird & \"last\".";
  input.serverRoot = kRoot;
  BrowserControl page;
  ASSERT_TRUE(page.WritePage(BuildEssayListPage(input)));
  EXPECT_EQ(page.ReadValue(EssayListTextId(1)), input.rows[0].newEssay);
}

using TopicRecordsTest = TopicsTest;

TEST_F(TopicRecordsTest, TopicsCountEveryPracticeAndLeaveOutTheAssignments) {
  Store({"E1", "T1", "Mine", QDate(2024, 1, 1), "A", "Y", 0});
  Store({"E2", "W1", "Assigned", QDate(2024, 1, 2), "N", "Y", 0});
  Store({"E4", "T2", "It's", QDate(2024, 2, 1), "N", "N", 1});
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  const QList<OwnTopicRow> topics = ReadOwnTopics(*db, {"w1"});
  ASSERT_EQ(topics.size(), 2);
  EXPECT_EQ(topics[0].workId, "T1");
  EXPECT_TRUE(topics[0].interrupted);  // the first practice decides
  EXPECT_EQ(topics[1].title, "It's");
  const TopicFigures figures = ReadTopicFigures(*db, "T1");
  EXPECT_EQ(figures.count, 1);
  EXPECT_EQ(figures.latestDay, QDate(2024, 1, 1));
  EXPECT_EQ(ReadEssayListRows(*db, "").size(), 3);
}

// Practices the learner deleted wait only for an upload, which never comes
// without an account: no list or count shows them.
TEST_F(TopicRecordsTest, DeletedPracticesAreNeitherListedNorCounted) {
  Store({"E0", "T1", "Deleted first", QDate(2024, 1, 1), "A", "D", 4});
  Store({"E1", "T1", "Mine", QDate(2024, 1, 2), "N", "Y", 1});
  Store({"E3", "T1", "Mine", QDate(2024, 2, 1), "N", "D", 3});  // the latest, deleted
  Store({"E5", "T3", "All deleted", QDate(2024, 2, 2), "N", "D", 2});
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  const QList<OwnTopicRow> topics = ReadOwnTopics(*db, {});
  ASSERT_EQ(topics.size(), 1);
  EXPECT_EQ(topics[0].workId, "T1");
  EXPECT_EQ(topics[0].title, "Mine");  // from the first practice still there
  EXPECT_FALSE(topics[0].interrupted);
  const TopicFigures figures = ReadTopicFigures(*db, "T1");
  EXPECT_EQ(figures.count, 1);
  EXPECT_EQ(figures.latestDay, QDate(2024, 1, 2));
  EXPECT_EQ(figures.latestErrors, 1);
  const QList<Practice> practices = ReadPractices(*db, "T1");
  ASSERT_EQ(practices.size(), 1);
  EXPECT_EQ(practices[0].essayId, "E1");
  EXPECT_EQ(ReadTopicFigures(*db, "T3").count, 0);
  const QList<EssayListRow> rows = ReadEssayListRows(*db, "");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].essayId, "E1");
  // A day deleted in the daily record marks the essay's sentences, not the essay.
  db->Exec("UPDATE errsentence SET upload = 'D' WHERE essayId = 'E1'");
  EXPECT_EQ(ReadEssayListRows(*db, "T1").value(0).errors, 0);
  EXPECT_EQ(ReadTopicFigures(*db, "T1").latestErrors, 0);
}

TEST_F(TopicRecordsTest, FiguresShowTheLatestPracticeOfTheLatestDay) {
  // Stored in another order than practised (as a download may store them).
  Store({"1234500001", "T1", "Mine", QDate(2024, 2, 1), "N", "N", 0});
  Store({"1234500003", "T1", "Mine", QDate(2024, 2, 1), "N", "N", 2});  // latest
  Store({"1234500002", "T1", "Mine", QDate(2024, 2, 1), "N", "N", 1});
  Store({"1234500009", "T1", "Mine", QDate(2024, 1, 5), "N", "N", 7});  // an earlier day
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  const TopicFigures figures = ReadTopicFigures(*db, "T1");
  EXPECT_EQ(figures.count, 4);
  EXPECT_EQ(figures.latestDay, QDate(2024, 2, 1));
  EXPECT_EQ(figures.latestErrors, 2);
  // The same practice is the last of the topic's numbered practices.
  EXPECT_EQ(ReadPractices(*db, "T1").last().essayId, "1234500003");
}

}  // namespace
}  // namespace vm::test
