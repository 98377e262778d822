#include <functional>

#include "account/SyncRun.h"
#include "startup/AppState.h"
#include "tests/sync/SyncFixture.h"

namespace vm::test {
namespace {

using Fields = std::vector<std::pair<QString, QString>>;

class UploadTest : public SyncTest {
 protected:
  // One row of each flag in each table, the 'D' rows on the server already.
  void AddRowsOfEveryFlag() {
    AddWrong("Old *one*.", "E002", "N");
    AddCorrect("Gone.", "N");
    AddEssay("E0", "N");
    Run("UPLOAD");
    Exec("UPDATE errsentence SET upload = 'D'");
    Exec("UPDATE oksentence SET upload = 'D'");
    Exec("UPDATE essay SET upload = 'D'");
    AddWrong("I has *a* pen.", "E001", "N");
    AddCorrect(QString::fromUtf8("  It's a & b < c.  "), "N");
    AddEssay("E1", "N", "My day's end");
    AddWrong("Kept.", "E003", "Y");
    AddCorrect("Kept.", "Y");
    AddEssay("E9", "Y");
    server_->ClearReceived();
  }

  // The rows and flags of the three tables.
  QStringList Flags() {
    return Column("SELECT group_concat(sentence || ':' || upload, ',') FROM errsentence") +
           Column("SELECT group_concat(sentence || ':' || upload, ',') FROM oksentence") +
           Column("SELECT group_concat(essayId || ':' || upload, ',') FROM essay");
  }

  static Fields FieldsOf(const standin::FormRequest& request) {
    return Fields(request.fields.begin(), request.fields.end());
  }
};

TEST_F(UploadTest, PostsEachTablesNewAndDeletedRowsAndMarksThemOnceConfirmed) {
  AddRowsOfEveryFlag();
  Run("UPLOAD");

  std::vector<standin::FormRequest> posts;
  for (const standin::FormRequest& request : server_->Received())
    if (request.page == "p_update_err_rec.asp") posts.push_back(request);
  ASSERT_EQ(posts.size(), 3u);
  const Fields wrongPage{{"key", kSyncKey},    {"pno", kPno},
                         {"frompno", kPno},    {"grade", "u1"},
                         {"k1", "D"},          {"err1", "E002"},
                         {"s1", "Old *one*."}, {"d1", "2014/3/2"},
                         {"es1", "0"},         {"ess1", "0"},
                         {"ht1", "1"},         {"k2", "N"},
                         {"err2", "E001"},     {"s2", "I has *a* pen."},
                         {"d2", "2014/3/2"},   {"es2", "0"},
                         {"ess2", "0"},        {"ht2", "1"}};
  EXPECT_EQ(FieldsOf(posts[0]), wrongPage);
  // The stored apostrophe, "&" and "<" arrive as stored; blanks around go.
  const QString stored = QString::fromUtf8("It\u2019s a & b < c.");
  EXPECT_EQ(posts[1].Value("k2"), "N");
  EXPECT_EQ(posts[1].Value("err2"), "");
  EXPECT_EQ(posts[1].Value("s2"), stored);
  EXPECT_TRUE(posts[1].Has("ht2"));
  EXPECT_FALSE(posts[1].Has("k3"));
  EXPECT_EQ(posts[2].Value("k1"), "D");
  EXPECT_EQ(posts[2].Value("err2"), "essay");
  EXPECT_EQ(posts[2].Value("s2"), "N");
  EXPECT_EQ(posts[2].Value("ess2"), "W1");
  EXPECT_EQ(posts[2].Value("ht2"),
            QString::fromUtf8("My day\u2019s end<@>I go home.<@>I went home."));

  EXPECT_EQ(Flags(),
            QStringList({"I has *a* pen.:Y,Kept.:Y", "  " + stored + "  :Y,Kept.:Y", "E1:Y,E9:Y"}));
  EXPECT_EQ(ServerColumn("select group_concat(sentence, ',') from sync_sentence_rows"),
            QStringList{"I has *a* pen.," + stored});
  EXPECT_EQ(ServerColumn("select group_concat(essayId || ':' || quiz, ',') from sync_essays"),
            QStringList{QString::fromUtf8("E1:My day\u2019s end")});
}

TEST_F(UploadTest, TextsBig5CannotHoldReachTheServerWhole) {
  const QString quiz = QString::fromUtf8("My 😀 day");
  const QString first = QString::fromUtf8("I saw 𠀀 and 中.");
  const QString corrected = QString::fromUtf8("I saw 𠀀 and 中 😀.");
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES ('E1', 'W1', ?, ?, ?, 'N', 'N', '2014-03-02')",
      {quiz, first, corrected});
  AddCorrect(corrected, "N");
  Run("UPLOAD");

  const standin::FormRequest post = *server_->LastReceived("p_update_err_rec.asp");
  EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(ServerColumn("select quiz || '|' || orgEssay || '|' || newEssay from sync_essays"),
            QStringList{quiz + '|' + first + '|' + corrected});
  EXPECT_EQ(ServerColumn("select sentence from sync_sentence_rows"), QStringList{corrected});
  EXPECT_EQ(Rows("essay", "Y") + Rows("oksentence", "Y"), 2);
}

TEST_F(UploadTest, TableWithoutPendingRowsGetsNoPage) {
  AddCorrect("Only this.", "N");
  AddWrong("Already *there*.", "E001", "Y");
  Run("UPLOAD");
  const standin::FormRequest post = *server_->LastReceived("p_update_err_rec.asp");
  EXPECT_EQ(Asked("p_update_err_rec.asp"), 1);
  EXPECT_EQ(post.Value("s1"), "Only this.");
  EXPECT_EQ(Rows("oksentence", "Y"), 1);
}

TEST_F(UploadTest, RowsKeepTheirFlagsWhenTheServerDoesNotConfirm) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    int posts;
  };
  const Case cases[] = {
      {"server stopped", [this] { server_->Stop(); }, 0},
      {"server offline", [this] { server_->SetServerOnline(false); }, 0},
      {"account unknown", [] { App().account.UserPno = "99999999"; }, 1},
      {"rows refused",
       [this] {
         for (const QString table : {"oksentence", "errsentence", "essay"})
           Exec("UPDATE " + table + " SET sDate = 'someday'");
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartServer();
    App().account.UserPno = kPno;
    for (const QString table : {"oksentence", "errsentence", "essay"}) Exec("DELETE FROM " + table);
    AddWrong("New *one*.", "E001", "N");
    AddWrong("Deleted *one*.", "E001", "D");
    AddCorrect("New one.", "N");
    AddCorrect("Deleted one.", "D");
    AddEssay("E1", "N");
    AddEssay("E2", "D");
    c.fault();
    Run("UPLOAD");
    EXPECT_EQ(server_->ReceivedCount("p_update_err_rec.asp"), c.posts);
    for (const QString table : {"oksentence", "errsentence", "essay"}) {
      EXPECT_EQ(Rows(table, "N"), 1) << table.toStdString();
      EXPECT_EQ(Rows(table, "D"), 1) << table.toStdString();
    }
  }
}

}  // namespace
}  // namespace vm::test
