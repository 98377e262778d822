#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "account/DownloadLog.h"
#include "account/SyncRun.h"
#include "account/UploadForm.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "records/RecordMarks.h"
#include "startup/AppState.h"
#include "startup/RecordDeletion.h"
#include "tests/support/LearnerFolders.h"
#include "tests/sync/SyncFixture.h"
#include "tests/sync/TestHttpServer.h"

namespace vm::test {

using Fields = std::vector<std::pair<QString, QString>>;

namespace {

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

  // A second computer of the same account, with learner folders of its
  // own; this computer stays in use.
  void AddSecondComputer() {
    first_ = App().env;
    ASSERT_TRUE(PrepareLearnerFolders(otherBase_.path(), {.engineFolder = false}));
    App().env.ProgramFolder = otherBase_.path();
    second_ = App().env;
    App().env = first_;
  }

  // A fresh server for both computers and their sentence tables emptied;
  // this computer in use.
  void StartBothAfresh() {
    App().env = first_;
    StartServer();
    first_.ServerUrlRoot = second_.ServerUrlRoot = App().env.ServerUrlRoot;
    for (const Environment& computer : {first_, second_}) {
      App().env = computer;
      Exec("DELETE FROM oksentence");
      Exec("DELETE FROM errsentence");
    }
    App().env = first_;
  }

  Environment first_, second_;
  ScratchFolder otherBase_;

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
  const QStringList wrongIds = Column("SELECT id FROM errsentence ORDER BY rowid");
  Run("UPLOAD");

  std::vector<standin::FormRequest> posts;
  for (const standin::FormRequest& request : server_->Received())
    if (request.page == "p_update_err_rec.asp") posts.push_back(request);
  ASSERT_EQ(posts.size(), 3u);
  const Fields wrongPage{{"key", kSyncKey},
                         {"pno", kPno},
                         {"frompno", kPno},
                         {"grade", "u1"},
                         {"k1", "D"},
                         {"err1", "E002"},
                         {"s1", "Old *one*."},
                         {"d1", "2014/3/2"},
                         {"es1", "0"},
                         {"ess1", "0"},
                         {"ht1", "1"},
                         {"rid1", wrongIds.value(0)},
                         {"k2", "N"},
                         {"err2", "E001"},
                         {"s2", "I has *a* pen."},
                         {"d2", "2014/3/2"},
                         {"es2", "0"},
                         {"ess2", "0"},
                         {"ht2", "1"},
                         {"rid2", wrongIds.value(1)}};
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
  EXPECT_EQ(posts[2].Value("rid2"), "E1");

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
      {"account unknown",
       [this] {
         server_->WithDatabase(
             [](Database& db) { db.Exec("DELETE FROM account WHERE pno = ?", {QString(kPno)}); });
       },
       1},
      // Rows the server would refuse are not sent at all.
      {"rows the server would refuse",
       [this] {
         for (const QString table : {"oksentence", "errsentence", "essay"})
           Exec("UPDATE " + table + " SET sDate = 'someday'");
       },
       0},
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

namespace vm::test {
namespace {

// A pending row of `bytes` form bytes in its sentence.
PendingRow RowOfSize(int bytes) {
  return {1, "N", {"N", "", QString(bytes, QChar('a')), "2014/3/2", "0", "0", "N"}};
}

TEST(UploadBatchTest, PostsHoldAtMostAThousandRowsAndAMegabyte) {
  struct Case {
    const char* name;
    std::vector<int> rowBytes;
    std::vector<size_t> batches;
  };
  const auto many = [](int count, int bytes) { return std::vector<int>(count, bytes); };
  std::vector<int> largeAmongSmall = many(3, 10);
  largeAmongSmall.push_back(1200 * 1024);
  largeAmongSmall.push_back(10);
  const Case cases[] = {
      {"one row", many(1, 10), {1}},
      {"exactly a thousand", many(1000, 10), {1000}},
      {"two thousand and one", many(2001, 10), {1000, 1000, 1}},
      {"large rows", many(5, 400 * 1024), {2, 2, 1}},
      {"a row larger than a post goes alone", largeAmongSmall, {3, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PendingRow> rows;
    for (int bytes : c.rowBytes) rows.push_back(RowOfSize(bytes));
    std::vector<size_t> sizes;
    for (const auto& batch : SplitUploadBatches(rows)) {
      sizes.push_back(batch.size());
      if (batch.size() > 1)
        EXPECT_LE(BuildRequestBody(BuildUploadFields(batch), FormEncoding::Utf8).size(),
                  kUploadBatchBytes);
    }
    EXPECT_EQ(sizes, c.batches);
  }
}

TEST_F(UploadTest, ManyPendingRowsGoInBoundedPostsInOneRun) {
  const QStringList sentences = AddCorrectSentences(5000);
  AddWrong("I has *a* pen.", "E001", "N");
  Run("UPLOAD");

  EXPECT_EQ(Rows("oksentence", "Y") + Rows("errsentence", "Y"), 5001);
  EXPECT_EQ(ServerColumn("select count(*) || '/' || count(distinct sentence) from "
                         "sync_sentence_rows where tp = 'ok'"),
            QStringList{"5000/5000"});
  int posts = 0;
  for (const standin::FormRequest& post : server_->Received()) {
    if (post.page != "p_update_err_rec.asp" || post.Value("err1") == "E001") continue;
    SCOPED_TRACE(posts);
    EXPECT_LE(post.rawBody.size(), kUploadBatchBytes);
    // Each post begins with the row after the last one of the post before.
    EXPECT_EQ(post.Value("s1"), sentences[posts * kUploadBatchRows]);
    const Fields head(post.fields.begin(), post.fields.begin() + 11);
    EXPECT_EQ(head, Fields({{"key", kSyncKey},
                            {"pno", kPno},
                            {"frompno", kPno},
                            {"grade", "u1"},
                            {"k1", "N"},
                            {"err1", ""},
                            {"s1", sentences[posts * kUploadBatchRows]},
                            {"d1", "2014/3/2"},
                            {"es1", "0"},
                            {"ess1", "0"},
                            {"ht1", "N"}}));
    ++posts;
  }
  EXPECT_EQ(posts, 5000 / kUploadBatchRows);
  // The wait box shows how far the table is.
  EXPECT_TRUE(prompts_.details.contains(QStringLiteral("(上傳正確句造句資料中 0/5000)")));
  EXPECT_TRUE(prompts_.details.contains(QStringLiteral("(上傳正確句造句資料中 4000/5000)")));
}

TEST_F(UploadTest, ServerStoppedAfterTheFirstPostLeavesTheRestPendingAndLosesNothing) {
  AddCorrectSentences(2000);
  prompts_.onProgress = [this](const QString& detail) {
    if (detail.endsWith(QStringLiteral(" 1000/2000)"))) server_->Stop();
  };
  Run("UPLOAD");
  prompts_.onProgress = {};
  EXPECT_EQ(Rows("oksentence", "Y"), 1000);
  EXPECT_EQ(Rows("oksentence", "N"), 1000);
  EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows"), QStringList{"1000"});

  ASSERT_TRUE(server_->Start(0));
  UseServer(server_->Root());
  Run("UPLOAD");
  EXPECT_EQ(Rows("oksentence", "Y"), 2000);
  EXPECT_EQ(ServerColumn("select count(*) || '/' || count(distinct sentence) from "
                         "sync_sentence_rows"),
            QStringList{"2000/2000"});
}

// Passes every request on to the local server; the answer to the upload post
// numbered `lateUpload` (from 1) is held back, although the server has stored
// its rows, until the program has given up waiting and the test is done with
// the proxy (at most `holdMs`).
class LateAnsweringProxy {
 public:
  LateAnsweringProxy(int serverPort, int lateUpload, int holdMs)
      : backend_("127.0.0.1", serverPort) {
    server_.Http().Post(R"(/.*)", [=, this](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& content) {
      std::string body;
      content([&](const char* data, size_t size) {
        body.append(data, size);
        return true;
      });
      const auto reply = backend_.Post(req.path, body, req.get_header_value("Content-Type"));
      if (req.path == "/p_update_err_rec.asp" && ++uploads_ == lateUpload) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::milliseconds(holdMs), [this] { return done_; });
      }
      if (!reply) return;
      res.status = reply->status;
      res.set_content(reply->body, reply->get_header_value("Content-Type"));
    });
    server_.Start();
  }
  ~LateAnsweringProxy() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    released_.notify_all();
  }
  QString Root() const { return server_.Root(); }

 private:
  httplib::Client backend_;
  std::atomic<int> uploads_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool done_ = false;
  TestHttpServer server_;
};

TEST_F(UploadTest, PostStoredButAnsweredAfterTheTimeOutIsNotStoredTwice) {
  AddCorrectSentences(3000);
  AddWrong("Same.", "E001", "N");
  AddWrong("Same.", "E001", "N");
  App().env.RequestTotalTimeoutMs = 2000;
  {
    // The posts: the wrong sentences, then three of correct ones.
    LateAnsweringProxy proxy(server_->Port(), 3, 4000);
    UseServer(proxy.Root());
    Run("UPLOAD");
    UseServer(server_->Root());
  }
  EXPECT_EQ(Rows("errsentence", "Y"), 2);
  EXPECT_EQ(Rows("oksentence", "Y"), 1000);
  EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows where tp = 'ok'"),
            QStringList{"2000"});

  Run("UPLOAD");
  EXPECT_EQ(Rows("oksentence", "Y"), 3000);
  EXPECT_EQ(ServerColumn("select count(*) || '/' || count(distinct sentence) from "
                         "sync_sentence_rows where tp = 'ok'"),
            QStringList{"3000/3000"});
  // The learner's sentence written twice stays twice.
  EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows where tp = 'err'"),
            QStringList{"2"});
}

TEST_F(UploadTest, ServerKeepsEachRowOnceUnderItsKey) {
  struct Step {
    const char* name;
    std::vector<FormRow> rows;
    QStringList held;  // tp:sentence:haveHtm, or essay:essayId:quiz
  };
  const Step steps[] = {
      {"a sentence written twice stays twice",
       {{"N", "", "A.", "N"}, {"N", "", "A.", "N"}, {"N", "E001", "B.", "1"}},
       {"ok:A.:N", "ok:A.:N", "err:B.:1"}},
      {"the same post again",
       {{"N", "", "A.", "N"}, {"N", "", "A.", "N"}},
       {"ok:A.:N", "ok:A.:N", "err:B.:1"}},
      {"a later copy replaces", {{"N", "E001", "B.", "2"}}, {"ok:A.:N", "ok:A.:N", "err:B.:2"}},
      {"a deleted row goes", {{"D", "", "A.", "N"}}, {"ok:A.:N", "err:B.:2"}},
      {"and goes once", {{"D", "", "A.", "N"}}, {"ok:A.:N", "err:B.:2"}},
      {"an essay",
       {{"N", "essay", "E1", "Topic<@>I go.<@>I went."}},
       {"ok:A.:N", "err:B.:2", "essay:E1:Topic"}},
      {"the essay again, changed",
       {{"N", "essay", "E1", "Other<@>I go.<@>I went."},
        {"N", "essay", "E1", "Other<@>I go.<@>I went."}},
       {"ok:A.:N", "err:B.:2", "essay:E1:Other"}},
      {"the essay deleted",
       {{"D", "essay", "E1", "Other<@>I go.<@>I went."}},
       {"ok:A.:N", "err:B.:2"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::optional<QString> reply = PostUploadForm(kPno, step.rows);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->startsWith("OK")) << reply->toStdString();
    EXPECT_EQ(ServerColumn("select tp || ':' || sentence || ':' || haveHtm from sync_sentence_rows "
                           "order by id") +
                  ServerColumn("select 'essay:' || essayId || ':' || quiz from sync_essays"),
              step.held);
  }
}

TEST_F(UploadTest, ServerTakesFormsUpToSixteenMegabytes) {
  // The web library's own form reading stopped at 8 KB.
  const QString large(1024 * 1024, QChar('a'));
  EXPECT_EQ(PostUploadForm(kPno, {{"N", "", large, "N"}}), QString("OK_1"));
  EXPECT_EQ(ServerColumn("select length(sentence) from sync_sentence_rows"),
            QStringList{QString::number(large.size())});
  const QString tooLarge(17 * 1024 * 1024, QChar('a'));
  EXPECT_FALSE(PostUploadForm(kPno, {{"N", "", tooLarge, "N"}}));
  // A multipart form (no page takes one) is read past and answered.
  httplib::Client client("127.0.0.1", server_->Port());
  const auto multipart =
      client.Post("/p_getconn.asp", httplib::MultipartFormDataItems{{"key", kSyncKey, "", ""}});
  ASSERT_TRUE(multipart);
  EXPECT_EQ(multipart->status, 200);
}

TEST(ServerDataFileTest, AnEarlierServersSentencesMoveToKeyedRowsOnce) {
  ScratchFolder folder;
  const QString file = folder.path() + "/server.sqlite";
  {
    std::unique_ptr<Database> db = Database::Open(file, true);
    ASSERT_TRUE(
        db &&
        db->ExecScript("CREATE TABLE sync_sentences (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "pno TEXT NOT NULL, tp TEXT NOT NULL, errcode TEXT NOT NULL DEFAULT '', "
                       "sentence TEXT, sDate TEXT, essayId TEXT, essaySId TEXT, haveHtm TEXT, "
                       "copiedFrom INTEGER);"
                       "INSERT INTO sync_sentences (pno, tp, sentence, sDate, essayId, essaySId, "
                       "haveHtm) VALUES ('1', 'ok', 'A.', '2014-03-02', '0', '0', 'N'), "
                       "('1', 'ok', 'A.', '2014-03-02', '0', '0', 'N'), "
                       "('1', 'ok', 'B.', '2014-03-02', '0', '0', 'N');"
                       "CREATE TABLE sync_essays (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "pno TEXT NOT NULL, essayId TEXT, workId TEXT, quiz TEXT, orgEssay TEXT, "
                       "newEssay TEXT, finalSet TEXT, sDate TEXT);"
                       "INSERT INTO sync_essays (pno, essayId, quiz) VALUES ('1', 'E1', 'Old'), "
                       "('1', 'E1', 'New');"));
  }
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    standin::ServerSettings settings;
    settings.dataFile = file;
    standin::LocalServer server(settings);
    ASSERT_TRUE(server.IsReady());
    QStringList held;
    server.WithDatabase([&](Database& db) {
      for (const QVariantList& row :
           db.Query("SELECT sentence || copy FROM sync_sentence_rows ORDER BY id").rows)
        held << row.value(0).toString();
      for (const QVariantList& row : db.Query("SELECT essayId || quiz FROM sync_essays").rows)
        held << row.value(0).toString();
    });
    EXPECT_EQ(held, QStringList({"A.1", "A.2", "B.1", "E1New"}));
  }
}

// The same sentence checked twice on one day is two rows: on this computer,
// on the server and on a second computer of the account, however the two
// went up (one post, two posts of one upload, two runs), also through the
// download that follows an upload at once.
TEST_F(UploadTest, SentenceCheckedTwiceOnOneDayIsKeptTwiceEverywhere) {
  const QString twice = "They *goes* home.";
  struct Case {
    const char* what;
    std::function<void()> write;  // the rows and runs on the first computer
  };
  const Case cases[] = {
      {"in one post",
       [&] {
         AddWrong(twice, "E001", "N");
         AddWrong(twice, "E001", "N");
         Run("NOMSG");
       }},
      {"in two posts of one upload (rows 1 and 231 of 250)",
       [&] {
         for (int row = 1; row <= 250; ++row) {
           if (row == 1 || row == 231)
             AddWrong(twice, "E001", "N");
           else
             AddWrong(QString("Row *%1*.").arg(row), "E001", "N");
         }
         Run("NOMSG");
       }},
      {"in two runs",
       [&] {
         AddWrong(twice, "E001", "N");
         Run("NOMSG");
         AddWrong(twice, "E001", "N");
         Run("NOMSG");
       }},
  };
  AddSecondComputer();
  const QString count = "SELECT COUNT(*) FROM errsentence WHERE sentence = 'They *goes* home.'";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBothAfresh();
    c.write();
    EXPECT_EQ(Column(count), QStringList{"2"});
    EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows where sentence = "
                           "'They *goes* home.'"),
              QStringList{"2"});
    App().env = second_;
    Run("NOMSG");
    EXPECT_EQ(Column(count), QStringList{"2"});
    App().env = first_;
  }
}

// A row whose date the server would refuse never holds back its table: a
// date in another year-first form goes in the record form, and a flag
// written another way as the flag it is; a date that names no day
// unambiguously stays here unsent and debug.log says which row.
TEST_F(UploadTest, OneRowWithADateTheServerCannotReadHoldsBackNoOther) {
  AddCorrect("Before.", "N");
  AddCorrect("Short date.", "N", "2014-3-2");
  AddCorrect("Slashes.", "N", "2014/03/02 10:11:12");
  AddCorrect("No day.", "N", "3/2/2014");
  AddWrong("After *it*.", "E001", "N");
  AddWrong("Nothing *here*.", "E001", "N", "");
  AddCorrect("After.", "N");
  AddCorrect("Flag in lower case.", " n");

  Run("NOMSG");

  EXPECT_EQ(ServerColumn("select sentence || ' ' || sDate from sync_sentence_rows order by id"),
            QStringList({"After *it*. 2014-03-02", "Before. 2014-03-02", "Short date. 2014-03-02",
                         "Slashes. 2014-03-02", "After. 2014-03-02",
                         "Flag in lower case. 2014-03-02"}));
  EXPECT_EQ(Column("SELECT sentence FROM oksentence WHERE upload = 'N' UNION ALL "
                   "SELECT sentence FROM errsentence WHERE upload = 'N'"),
            QStringList({"No day.", "Nothing *here*."}));
  const QString log = FromCp950(ReadFile(DownloadLogPath()));
  EXPECT_TRUE(log.contains("3/2/2014")) << log.toStdString();
  EXPECT_TRUE(log.contains("errsentence")) << log.toStdString();
}

// A sentence checked, sent, checked again the same day and the new copy
// deleted before it went up: exactly that copy goes, here, on the server and
// on a second computer of the account, in either sentence table. A database
// of an earlier program may hold a deleted copy that never went up: it takes
// no other copy with it either. A copy that came with a download and is
// deleted then goes everywhere.
TEST_F(UploadTest, DeletingOneCopyDeletesExactlyThatCopyEverywhere) {
  struct Case {
    const char* what;
    const char* table;
    std::function<void()> check;                    // one check of the sentence
    std::function<void(const QString& id)> remove;  // the learner deletes the copy of that id
    QString idColumn;
  };
  const auto deleteRow = [&](const QString& table, const QString& idColumn) {
    return [&, table, idColumn](const QString& id) {
      std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
      ASSERT_TRUE(db && DeleteLearnerRows(*db, table, idColumn + " = ?", {id}));
    };
  };
  const auto markOld = [&](const QString& table, const QString& idColumn) {
    return [&, table, idColumn](const QString& id) {
      Exec("UPDATE " + table + " SET upload = 'D' WHERE " + idColumn + " = ?", {id});
    };
  };
  const Case cases[] = {
      {"correct sentence, deleted in the sentence list", "oksentence",
       [&] { AddCorrect("She has a cat.", "N"); },
       [&](const QString& id) {
         std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
         ASSERT_TRUE(db && MarkSentencesDeleted(*db, {id}));
       },
       "sid"},
      {"wrong sentence", "errsentence", [&] { AddWrong("She *have* a cat.", "E001", "N"); },
       deleteRow("errsentence", "id"), "id"},
      {"correct sentence, an earlier program's deleted row", "oksentence",
       [&] { AddCorrect("She has a cat.", "N"); }, markOld("oksentence", "sid"), "sid"},
      {"wrong sentence, an earlier program's deleted row", "errsentence",
       [&] { AddWrong("She *have* a cat.", "E001", "N"); }, markOld("errsentence", "id"), "id"},
  };
  AddSecondComputer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBothAfresh();
    const QString rows = QString("SELECT COUNT(*) FROM %1").arg(c.table);
    const QString serverRows = "select count(*) from sync_sentence_rows";
    c.check();
    Run("NOMSG");
    c.check();
    const QString newCopy =
        Column(QString("SELECT %1 FROM %2 WHERE upload = 'N'").arg(c.idColumn, c.table)).value(0);
    ASSERT_FALSE(newCopy.isEmpty());
    c.remove(newCopy);
    Run("NOMSG");
    EXPECT_EQ(Column(rows), QStringList{"1"}) << "this computer";
    EXPECT_EQ(ServerColumn(serverRows), QStringList{"1"}) << "the server";
    App().env = second_;
    Run("NOMSG");
    EXPECT_EQ(Column(rows), QStringList{"1"}) << "a second computer";

    // The second computer's copy came with the download: deleting it
    // deletes it everywhere.
    const QString downloaded =
        Column(QString("SELECT %1 FROM %2").arg(c.idColumn, c.table)).value(0);
    deleteRow(c.table, c.idColumn)(downloaded);
    Run("NOMSG");
    EXPECT_EQ(ServerColumn(serverRows), QStringList{"0"}) << "the server, after the download";
    App().env = first_;
    Run("NOMSG");
    EXPECT_EQ(Column(rows), QStringList{"0"}) << "this computer, after the download";
  }
}

// The server keeps a sentence that comes with the program's row id under
// that id: the same row sent again is held once, another row of the same
// text and day is another copy. A deleted row goes once; a deleted row of an
// id the server never stored takes nothing with it. A row a program sent
// without an id is handed out by downloads under the server's own number,
// and a deletion by that number takes exactly it.
TEST_F(UploadTest, ServerKeepsSentencesWithARowIdOncePerId) {
  // A rid that stands for the number the server hands its row sent without
  // an id out under.
  const QString handedOut = "handed out";
  struct Step {
    const char* name;
    std::vector<FormRow> rows;
    QString held;  // copies of "A." held
  };
  const Step steps[] = {
      {"three checks",
       {{"N", "", "A.", "N", "1"}, {"N", "", "A.", "N", "2"}, {"N", "", "A.", "N", "3"}},
       "3"},
      {"the same post again after a time-out",
       {{"N", "", "A.", "N", "1"}, {"N", "", "A.", "N", "2"}, {"N", "", "A.", "N", "3"}},
       "3"},
      {"one of them again, alone", {{"N", "", "A.", "N", "2"}}, "3"},
      {"a deleted row", {{"D", "", "A.", "N", "1"}}, "2"},
      {"and the same deletion again", {{"D", "", "A.", "N", "1"}}, "2"},
      {"a deleted row the server never stored", {{"D", "", "A.", "N", "77"}}, "2"},
      {"a row sent without an id", {{"N", "", "A.", "N"}}, "3"},
      {"deleted by the number a download hands it out under",
       {{"D", "", "A.", "N", handedOut}},
       "2"},
      {"a number the server never handed out", {{"D", "", "A.", "N", "099"}}, "2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<FormRow> rows = step.rows;
    for (FormRow& row : rows) {
      if (row.rid != handedOut) continue;
      row.rid = ServerColumn(
                    "select printf('0%013d', id) from sync_sentence_rows where copy not like 'r%'")
                    .value(0);
    }
    const std::optional<QString> reply = PostUploadForm(kPno, rows);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->startsWith("OK")) << reply->toStdString();
    EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows where sentence = 'A.'"),
              QStringList{step.held});
  }
}

// An essay's three texts travel joined by "<@>": a text that holds the
// separator itself (written before the typing filter, or downloaded) loses
// it on the way and is otherwise kept whole, here and on the server.
TEST_F(UploadTest, EssayWhoseTextsHoldTheSeparatorRoundTripsWhole) {
  const QString first = "I went <@> home. It was late.";
  const QString corrected = "I went <@>home. <@>It was late.";
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES ('E1', 'W1', 'My <@> day', ?, ?, 'N', 'N', '2014-03-02')",
      {first, corrected});
  Run("NOMSG");
  const QString expected = "My  day|I went  home. It was late.|I went home. It was late.";
  EXPECT_EQ(ServerColumn("select quiz || '|' || orgEssay || '|' || newEssay from sync_essays"),
            QStringList{expected});
  EXPECT_EQ(Column("SELECT quiz || '|' || orgEssay || '|' || newEssay || '|' || upload FROM essay"),
            QStringList{expected + "|Y"});

  // A program that joins the texts as they stand: the first and the last
  // separator part them.
  ASSERT_TRUE(PostUploadForm(kPno, {{"N", "essay", "E2", "Topic<@>I <@> go.<@>I went."}}));
  EXPECT_EQ(ServerColumn("select quiz || '|' || orgEssay || '|' || newEssay from sync_essays "
                         "where essayId = 'E2'"),
            QStringList{"Topic|I <@> go.|I went."});
}

}  // namespace
}  // namespace vm::test
