// The essay list: its buttons, its closing and the hand-in of an essay.
#include <gtest/gtest.h>

#include "account/WaitTickTimer.h"
#include "essay/EssayCollect.h"
#include "essay/EssayWindowHooks.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "standins/server/AssignmentPages.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "tests/essaytopics/FakeTopicViews.h"
#include "tests/essaytopics/TopicsFixture.h"

namespace vm::test {
namespace {

class EssayCollectTest : public TopicsTest {
 protected:
  void SetUp() override {
    TopicsTest::SetUp();
    ASSERT_TRUE(server_->AddAccount(kLearner, "pw"));
    EssayCollectSeams seams;
    seams.UnloadEssayInputEdu = [this] { windows << "unload chooser"; };
    seams.ShowEssayInputEdu = [this] { windows << "show chooser"; };
    seams.CheckInMainBar = [this](const QString& text) { windows << "check " + text; };
    seams.BrowserGoNavigate = [this](const QString& url, int tab) {
      windows << QString("browse %1 %2").arg(tab).arg(url);
    };
    list_ = std::make_unique<EssayCollect>(view_, tmrWait_, seams);
  }

  QString HandedIn(const QString& workId) {
    QString essayId;
    server_->WithDatabase(
        [&](Database& db) { essayId = standin::HandedInEssayId(db, kLearner, workId); });
    return essayId;
  }

  WaitTickTimer tmrWait_{1};
  FakeCollectView view_;
  std::unique_ptr<EssayCollect> list_;
  QStringList windows;
};

TEST_F(EssayCollectTest, HandInAcceptedByTheServerMarksTheEssay) {
  Assign("W1", "My Summer");
  Store({"E1", "W1", "My Summer", QDate(2024, 3, 1), "N", "N", 1});  // not yet uploaded
  list_->ShowEssayCollect("W1", "Y");
  EXPECT_TRUE(view_.page.contains("href='cmd:snd:E1@W1'"));

  prompts_.answers = {"OK"};
  list_->HandleLink("cmd:snd: E1@W1 ", true);
  // The essay reached the server first, then the server took it as final.
  EXPECT_EQ(server_->ReceivedCount("p_set_essay_work_finalset.asp"), 1);
  EXPECT_EQ(HandedIn("W1"), "E1");
  EXPECT_EQ(Field("SELECT finalSet FROM essay WHERE essayId = 'E1'").toString(), "Y");
  EXPECT_EQ(Field("SELECT upload FROM essay WHERE essayId = 'E1'").toString(), "Y");
  EXPECT_EQ(SetupKey("NeedSync"), "N");
  EXPECT_EQ(prompts_.shown, (QStringList{"14016", "14018"}));
  EXPECT_TRUE(view_.unloaded);
  EXPECT_EQ(windows, (QStringList{"unload chooser", "show chooser"}));
}

TEST_F(EssayCollectTest, HandInRefusedLeavesTheEssayAsItWas) {
  // Nothing to upload, and the server never had the essay: it refuses.
  Assign("W1", "My Summer");
  Store({"E1", "W1", "My Summer", QDate(2024, 3, 1), "N", "Y", 0});
  prompts_.answers = {"OK"};
  list_->HandleLink("cmd:snd:E1@W1", true);
  EXPECT_EQ(server_->ReceivedCount("p_update_err_rec.asp"), 0);
  EXPECT_EQ(SetupKey("NeedSync"), "");
  EXPECT_EQ(server_->ReceivedCount("p_set_essay_work_finalset.asp"), EssayHandIn::kMostPosts);
  EXPECT_EQ(Field("SELECT finalSet FROM essay WHERE essayId = 'E1'").toString(), "N");
  EXPECT_EQ(HandedIn("W1"), "");
  EXPECT_EQ(prompts_.shown, (QStringList{"14016", "14022"}));
  EXPECT_EQ(windows, (QStringList{"unload chooser", "show chooser"}));
}

TEST_F(EssayCollectTest, HandInCancelledOrFromAForeignPageDoesNothing) {
  Store({"E1", "W1", "My Summer", QDate(2024, 3, 1), "N", "N", 0});
  list_->HandleLink("cmd:snd:E1@W1", false);
  EXPECT_TRUE(prompts_.shown.isEmpty());
  list_->HandleLink("cmd:snd:E1@W1", true);  // the box is cancelled
  EXPECT_EQ(prompts_.shown, QStringList{"14016"});
  EXPECT_EQ(server_->Received().size(), 0u);
  EXPECT_FALSE(view_.unloaded);
}

TEST_F(EssayCollectTest, ListLinksOpenTheReportAndTheReview) {
  QStringList reports;
  SetEssayWindowHooks({{}, {}, {}, [&](const QString& id, bool review) {
                         reports << QString("%1 %2").arg(id).arg(review);
                       }});
  list_->HandleLink("cmd:show: E1", true);
  list_->HandleLink("cmd:res: W1 ", true);
  list_->HandleLink("cmd:xyz:1", true);
  SetEssayWindowHooks({});
  EXPECT_EQ(reports, QStringList{" E1 1"});
  EXPECT_TRUE(App().handoff.EssayViewFromList);
  ASSERT_EQ(windows.size(), 1);
  EXPECT_TRUE(
      windows[0].startsWith("browse 2 " + server_->Root() + "p_get_essay_work_teacher.asp"));
  EXPECT_TRUE(windows[0].endsWith("&workId=W1"));
}

TEST_F(EssayCollectTest, DeletingSkipsHandedInEssaysAndUploadsWhenTheListCloses) {
  Store({"E1", "W1", "A", QDate(2024, 3, 1), "N", "Y", 1});
  Store({"E2", "W1", "A", QDate(2024, 3, 2), "Y", "Y", 0});
  list_->ShowEssayCollect("W1", "Y");
  EXPECT_EQ(list_->RowCount(), 2);
  view_.checked = {{1, "E2"}, {2, "E1"}};
  prompts_.answers = {"OK"};
  list_->picButtons_Click(1);
  EXPECT_EQ(Field("SELECT upload FROM essay WHERE essayId = 'E1'").toString(), "D");
  EXPECT_EQ(Field("SELECT upload FROM errsentence WHERE essayId = 'E1'").toString(), "D");
  EXPECT_EQ(Field("SELECT upload FROM oksentence WHERE essayId = 'E1'").toString(), "D");
  EXPECT_EQ(Field("SELECT upload FROM essay WHERE essayId = 'E2'").toString(), "Y");
  EXPECT_EQ(SetupKey("NeedSync"), "Y");
  ASSERT_TRUE(view_.messageTimerStarted);
  list_->tmrMessage_Timer();
  EXPECT_EQ(prompts_.shown, (QStringList{"14015", "14017"}));
  EXPECT_EQ(list_->RowCount(), 1);  // rebuilt without the deleted essay

  list_->CloseSteps();
  EXPECT_EQ(SetupKey("NeedSync"), "N");
  EXPECT_EQ(Field("SELECT COUNT(*) FROM essay WHERE essayId = 'E1'").toInt(), 0);
  const int posts = server_->ReceivedCount("p_update_err_rec.asp");
  EXPECT_GT(posts, 0);
  list_->CloseSteps();  // nothing pending: no run
  EXPECT_EQ(server_->ReceivedCount("p_update_err_rec.asp"), posts);
}

TEST_F(EssayCollectTest, ButtonsAskForRowsFirst) {
  list_->ShowEssayCollect("", "N");
  list_->picButtons_Click(0);
  Store({"E1", "T1", "A", QDate(2024, 3, 1)});
  list_->ShowEssayCollect("", "N");
  EXPECT_FALSE(view_.page.contains("cmd:snd:"));
  list_->picButtons_Click(1);
  view_.checked = {{1, "E1"}};
  view_.texts = {{1, "one"}};
  list_->picButtons_Click(2);
  EXPECT_EQ(prompts_.shown, (QStringList{"14013", "14014"}));
  EXPECT_EQ(windows, QStringList{"check one"});
  EXPECT_EQ(view_.unchecked, QList<int>{1});
}

TEST_F(EssayCollectTest, ExportWritesTheCheckedEssaysWithEmptyLines) {
  Store({"E1", "T1", "A", QDate(2024, 3, 1)});
  list_->ShowEssayCollect("", "N");
  view_.checked = {{1, "E2"}, {3, "E1"}};
  view_.texts = {{1, "It's new."}, {2, "skipped"}, {3, "中文 old."}};
  view_.exportPath = scratch_.file("out.txt");
  list_->picButtons_Click(0);
  EXPECT_EQ(ReadFile(view_.exportPath), ToCp950("It's new.\r\n\r\n中文 old.\r\n\r\n\r\n"));
  // An existing file is kept unless the learner agrees.
  view_.texts[1] = "changed";
  list_->picButtons_Click(0);
  EXPECT_EQ(prompts_.shown, (QStringList{"18", "12"}));
  EXPECT_EQ(FromCp950(ReadFile(view_.exportPath)).left(9), "It's new.");
}

TEST_F(EssayCollectTest, MarkersSelectAllOrInvertTheRows) {
  using Change = EssayCollectView::RowBoxChange;
  list_->picSelectAll_Click(0);
  EXPECT_EQ(view_.markers, qMakePair(true, false));
  list_->picSelectAll_Click(1);
  EXPECT_EQ(view_.markers, qMakePair(false, true));
  list_->picSelectAll_Click(0);
  list_->picSelectAll_Click(0);
  EXPECT_EQ(view_.boxChanges, (QList<Change>{Change::CheckAll, Change::InvertAll, Change::CheckAll,
                                             Change::UncheckAll}));
}

}  // namespace
}  // namespace vm::test
