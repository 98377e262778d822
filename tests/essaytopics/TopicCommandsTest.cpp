// The links of the topic chooser's pages and its start operation.
#include <gtest/gtest.h>

#include "account/SyncRun.h"
#include "essay/EssayWindowHooks.h"
#include "essay/TopicChooser.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "tests/essaytopics/FakeTopicViews.h"
#include "tests/essaytopics/TopicsFixture.h"

namespace vm::test {
namespace {

class TopicCommandsTest : public TopicsTest {
 protected:
  void SetUp() override {
    TopicsTest::SetUp();
    TopicChooserSeams seams;
    seams.BrowserGoNavigate = [this](const QString& url, int tab) {
      browsed << qMakePair(url, tab);
    };
    seams.ShowEssayCollect = [this](const QString& workId, const QString& mode) {
      opened << "list " + workId + " " + mode;
    };
    seams.UnloadEssayCollect = [this] { opened << "unload list"; };
    seams.ShowOwnTopicDialog = [this] { opened << "own topic"; };
    chooser_ = std::make_unique<TopicChooser>(view_, seams);
    EssayWindowHooks hooks;
    hooks.UnloadEssayWindow = [this] { opened << "unload essay"; };
    hooks.UnloadFirstTextView = [this] { opened << "unload first text"; };
    hooks.ShowEssayWindow = [this] { opened << "essay"; };
    hooks.ShowEssayResultHtml = [this](const QString& id, bool review) {
      opened << QString("report [%1] %2").arg(id).arg(review);
    };
    SetEssayWindowHooks(hooks);
  }
  void TearDown() override {
    SetEssayWindowHooks({});
    chooser_.reset();
    TopicsTest::TearDown();
  }

  FakeTopicView view_;
  std::unique_ptr<TopicChooser> chooser_;
  QList<QPair<QString, int>> browsed;
  QStringList opened;
};

TEST_F(TopicCommandsTest, LinksFromTheProgramsPagesDoTheirCommand) {
  struct Case {
    TopicPage page;
    QString url;
    QStringList opened;
    int browsedTab;  // 0: nothing opened in the browser window
    bool selfTopicMode;
  };
  const Case cases[] = {
      {TopicPage::OwnTopics, "cmd:tab:1", {}, 0, false},
      {TopicPage::Assignments, "cmd:tab:2", {}, 0, true},
      // Only the exact link selects the assignments page.
      {TopicPage::Assignments, "cmd:tab:1 ", {}, 0, true},
      {TopicPage::Assignments, "cmd:col:W1", {"list W1 Y"}, 0, false},
      {TopicPage::Assignments, "cmd:res: W1 ", {}, 2, false},
      // The essay id is passed as the link holds it.
      {TopicPage::Assignments, "cmd:show: E1", {"report [ E1] 1"}, 0, false},
      {TopicPage::OwnTopics, "cmd:show:E2", {"report [E2] 1"}, 0, false},
      {TopicPage::Assignments, "cmd:what:W1", {}, 0, false},
      {TopicPage::Assignments, "CMD:tab:2", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    opened.clear();
    browsed.clear();
    App().handoff.SelfTopicMode = false;
    App().handoff.EssayViewFromList = false;
    App().handoff.CurrentEssayId = "before";
    chooser_->HandleLink(c.page, c.url, true);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(App().handoff.SelfTopicMode, c.selfTopicMode);
    ASSERT_EQ(browsed.size(), c.browsedTab ? 1 : 0);
    if (c.browsedTab) {
      EXPECT_EQ(browsed[0].second, c.browsedTab);
      EXPECT_TRUE(
          browsed[0].first.startsWith(server_->Root() + "p_get_essay_work_teacher.asp?tid="));
      EXPECT_TRUE(browsed[0].first.endsWith("&key=topicskey&pno=learner01&workId=W1"));
    }
    const bool report = c.url.startsWith("cmd:show:");
    EXPECT_EQ(App().handoff.EssayViewFromList, report);
    // Only the assignments page names the essay being looked at.
    EXPECT_EQ(App().handoff.CurrentEssayId,
              report && c.page == TopicPage::Assignments ? c.url.mid(9) : "before");
  }
  EXPECT_EQ(view_.inView, TopicPage::OwnTopics);
}

TEST_F(TopicCommandsTest, CommandsFromPagesTheProgramDidNotWriteAreIgnored) {
  Store({"E1", "T1", "Mine", QDate(2024, 1, 1)});
  prompts_.answers = {"YES"};
  for (const char* url :
       {"cmd:tab:2", "cmd:wid:T1", "cmd:col:W1", "cmd:show:E1", "cmd:res:W1", "cmd:del:E1|"}) {
    chooser_->HandleLink(TopicPage::Assignments, url, false);
  }
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(browsed.isEmpty());
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_EQ(Field("SELECT upload FROM essay WHERE essayId = 'E1'").toString(), "Y");
  EXPECT_EQ(App().handoff.CurrentWorkId, "");
}

TEST_F(TopicCommandsTest, AnAssignmentStartsWithItsTitleAndPage) {
  Assign("W1", "My Summer");
  Assign("W2", "Rainy Days");
  chooser_->GetWorkList();
  EXPECT_EQ(chooser_->lstWorks(), (QList<QString>{"W1<@>My Summer", "W2<@>Rainy Days"}));
  EXPECT_TRUE(App().handoff.WorkListOk);
  EXPECT_TRUE(chooser_->HasOpenAssignment());
  EXPECT_TRUE(view_.pages[TopicPage::Assignments].contains("href='cmd:wid:W2'"));

  App().handoff.SelfTopicMode = true;
  App().handoff.EssayResultFresh = true;
  chooser_->HandleLink(TopicPage::Assignments, "cmd:wid:W2", true);
  EXPECT_EQ(App().handoff.CurrentWorkId, "W2");
  EXPECT_EQ(App().handoff.CurrentWorkTitle, "Rainy Days");
  EXPECT_FALSE(App().handoff.SelfTopicMode);
  EXPECT_FALSE(App().handoff.EssayResultFresh);
  EXPECT_EQ(opened, (QStringList{"unload essay", "unload list", "unload first text", "essay"}));
  EXPECT_EQ(view_.events, QStringList{"closeForm"});
  ASSERT_EQ(browsed.size(), 1);
  EXPECT_EQ(browsed[0].second, 1);
  EXPECT_TRUE(browsed[0].first.endsWith(
      "p_vlm_get_essay_work.asp?key=topicskey&pno=learner01&workId=W2&mode=GETHTM&cpno="));

  // An id the list does not hold keeps the title before.
  chooser_->HandleLink(TopicPage::Assignments, "cmd:wid:W9", true);
  EXPECT_EQ(App().handoff.CurrentWorkTitle, "Rainy Days");
}

TEST_F(TopicCommandsTest, AnOwnTopicStartsWithItsStoredTitleOrTheDefault) {
  Store({"E1", "T1", "It's mine", QDate(2024, 1, 1)});
  SetRecordClock([] { return QDateTime(QDate(2024, 5, 3), QTime(9, 0)); });
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:wid:T1", true);
  EXPECT_EQ(App().handoff.CurrentWorkTitle, "It's mine");
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:wid:T7", true);
  EXPECT_EQ(App().handoff.CurrentWorkId, "T7");
  EXPECT_EQ(App().handoff.CurrentWorkTitle, "20240503我的短文");
  EXPECT_EQ(opened.count("essay"), 2);
  SetRecordClock({});
}

TEST_F(TopicCommandsTest, StartingDoesNothingWhileAnEssayWindowIsAtWork) {
  App().windows.EssayActive = true;
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:wid:T3", true);
  EXPECT_EQ(App().handoff.CurrentWorkId, "T3");
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(view_.events.isEmpty());
}

TEST_F(TopicCommandsTest, StartingWithoutATopicOffersAnOwnTopic) {
  chooser_->StartPractice();
  EXPECT_EQ(prompts_.shown, QStringList{"14007"});
  EXPECT_EQ(view_.events, (QStringList{"out of view", "closeForm"}));
  EXPECT_EQ(opened, QStringList{"own topic"});
}

TEST_F(TopicCommandsTest, DeletingMarksThePracticesAndUploadsThem) {
  server_->AddAccount(kLearner, "pw");
  Store({"E1", "T1", "Mine", QDate(2024, 1, 1), "N", "Y", 2});
  Store({"E2", "T1", "Mine", QDate(2024, 1, 2), "N", "N", 0});  // never sent
  Store({"E3", "T1", "Mine", QDate(2024, 1, 3), "N", "Y", 0});
  chooser_->GetSelfEssayList();

  prompts_.answers = {"NO"};
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:del:E1|", true);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM essay WHERE upload = 'D'").toInt(), 0);
  EXPECT_EQ(server_->ReceivedCount("p_update_err_rec.asp"), 0);

  // Blanks and empty ids (a handed-in essay's box) are skipped.
  view_.pages.clear();
  prompts_.answers = {"YES"};
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:del: E1 ||E2|", true);
  EXPECT_EQ(prompts_.shown, (QStringList{"15", "15"}));
  EXPECT_EQ(prompts_.progress.value(0), "3005");
  EXPECT_TRUE(App().wait.UploadDone);
  // The server has them, so the run removed the marked rows; E3 is untouched.
  EXPECT_GT(server_->ReceivedCount("p_update_err_rec.asp"), 0);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM essay").toInt(), 1);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM errsentence").toInt(), 0);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM oksentence WHERE essayId <> 'E3'").toInt(), 0);
  EXPECT_EQ(SetupKey("NeedSync"), "");  // this run leaves NeedSync alone
  EXPECT_EQ(view_.events.mid(view_.events.size() - 2), (QStringList{"hide 2", "show 2"}));
  EXPECT_TRUE(view_.pages[TopicPage::OwnTopics].contains("cmd:show:E3"));
  EXPECT_FALSE(view_.pages[TopicPage::OwnTopics].contains("cmd:show:E1"));
}

TEST_F(TopicCommandsTest, DeletedRowsStayMarkedWhileTheServerIsAway) {
  Store({"E1", "T1", "Mine", QDate(2024, 1, 1), "N", "Y", 1});
  server_->Stop();
  prompts_.answers = {"YES"};
  chooser_->HandleLink(TopicPage::OwnTopics, "cmd:del:E1|", true);
  EXPECT_TRUE(App().wait.UploadDone);
  EXPECT_EQ(Field("SELECT upload FROM essay WHERE essayId = 'E1'").toString(), "D");
  EXPECT_EQ(Field("SELECT upload FROM errsentence WHERE essayId = 'E1'").toString(), "D");
  EXPECT_EQ(Field("SELECT upload FROM oksentence WHERE essayId = 'E1'").toString(), "D");
  // The page drawn again after the deletion no longer shows the practice.
  EXPECT_FALSE(view_.pages[TopicPage::OwnTopics].contains("cmd:show:E1"));
}

}  // namespace
}  // namespace vm::test
