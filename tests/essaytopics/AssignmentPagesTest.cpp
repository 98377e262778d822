// The local server's assignment pages: the list, one assignment's page, the
// hand-in and the teacher's review.
#include <gtest/gtest.h>
#include <httplib.h>

#include "essay/AssignmentList.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "standins/server/AssignmentPages.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"
#include "startup/ServerRequests.h"
#include "tests/essaytopics/TopicsFixture.h"

namespace vm::test {
namespace {

class AssignmentPagesTest : public TopicsTest {
 protected:
  // An essay of the learner that has reached the server.
  void Upload(const QString& essayId, const QString& workId) {
    server_->WithDatabase([&](Database& db) {
      ASSERT_TRUE(db.Exec(
          "INSERT INTO sync_essays (pno, essayId, workId, quiz, orgEssay, newEssay, finalSet, "
          "sDate) VALUES (?, ?, ?, 'q', 'o', 'It is <hot>.', 'N', '2024-03-01')",
          {kLearner, essayId, workId}));
    });
  }
  // A page the browser window opens by its address.
  QString Get(const QString& pathAndQuery, int* status = nullptr) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto result = client.Get(pathAndQuery.toStdString());
    if (!result) return {};
    if (status) *status = result->status;
    return FromCp950(QByteArray::fromStdString(result->body));
  }
};

TEST_F(AssignmentPagesTest, ListNamesEachAssignmentWithItsState) {
  EXPECT_EQ(RequestAssignmentList(), "OK_");
  Assign("W1", "My Summer");
  Assign("W2", "Rainy Days");
  Upload("E2", "W2");
  ASSERT_TRUE(SetEssayWorkFinal(kLearner, "E2", "W2").startsWith("OK"));
  server_->WithDatabase(
      [](Database& db) { ASSERT_TRUE(standin::SetEssayReview(db, kLearner, "W2", "Good work.")); });
  EXPECT_EQ(RequestAssignmentList(),
            "OK_W1#N#2030/6/30#My Summer##N<@>W2#Y#2030/6/30#Rainy Days##Y");
  App().account.UserPno = "stranger";
  EXPECT_EQ(RequestAssignmentList(), "ERR_NOTFOUND");
  App().env.ClientKey = "wrong";
  EXPECT_FALSE(ParseAssignmentList(RequestAssignmentList()).ok);
}

TEST_F(AssignmentPagesTest, HandInNeedsTheAssignmentAndTheUploadedEssay) {
  Assign("W1", "My Summer");
  Upload("E1", "W1");
  Upload("E3", "W1");
  struct Case {
    QString essayId;
    QString workId;
    QString reply;
  };
  const Case cases[] = {
      {"E1", "W9", "ERR_NOTFOUND"},  // not the learner's assignment
      {"E2", "W1", "ERR_NOESSAY"},   // the teacher could not read it
      {"E1", "W1", "OK_"},
      {"E3", "W1", "OK_"},  // a later choice replaces the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetEssayWorkFinal(kLearner, c.essayId, c.workId), c.reply)
        << c.essayId.toStdString() << " " << c.workId.toStdString();
  }
  QString finalSets;
  server_->WithDatabase([&](Database& db) {
    EXPECT_EQ(standin::HandedInEssayId(db, kLearner, "W1"), "E3");
    finalSets = db.FirstField(
                      "SELECT group_concat(finalSet, '') FROM (SELECT finalSet FROM "
                      "sync_essays ORDER BY essayId)")
                    .toString();
  });
  EXPECT_EQ(finalSets, "NY");  // the server's copy says which essay is final
}

TEST_F(AssignmentPagesTest, BrowserPagesShowTheAssignmentAndTheReview) {
  Assign("W1", "<My Summer>");
  const QString query = QString("?key=%1&pno=%2&workId=W1").arg(kTopicsKey, kLearner);
  int status = 0;
  EXPECT_TRUE(Get("/p_vlm_get_essay_work.asp" + query + "&mode=GETHTM&cpno=", &status)
                  .contains("&lt;My Summer&gt;"));
  EXPECT_EQ(status, 200);
  const QString review = "/p_get_essay_work_teacher.asp?tid=1&" + query.mid(1);
  EXPECT_TRUE(Get(review).contains("尚未交卷"));
  Upload("E1", "W1");
  ASSERT_EQ(SetEssayWorkFinal(kLearner, "E1", "W1"), "OK_");
  EXPECT_TRUE(Get(review).contains("It is &lt;hot&gt;."));
  EXPECT_TRUE(Get(review).contains("教師尚未批閱"));
  EXPECT_EQ(Get("/p_get_essay_work_teacher.asp?tid=1&key=wrong&pno=learner01&workId=W1"),
            "ERR_KEY");
  // The pictures of the pages need no key.
  Get("/_images/ico_del.gif", &status);
  EXPECT_EQ(status, 200);
}

TEST_F(AssignmentPagesTest, TheDemoCampusLoginHasAnAssignment) {
  ASSERT_TRUE(server_->SeedDemo());
  App().account.UserPno = standin::kDemoCampusLogin;
  const AssignmentListReply list = ParseAssignmentList(RequestAssignmentList());
  ASSERT_EQ(list.assignments.size(), 1);
  EXPECT_EQ(list.assignments[0].workId, standin::kDemoWorkId);
  EXPECT_FALSE(list.assignments[0].handedIn);
}

}  // namespace
}  // namespace vm::test
