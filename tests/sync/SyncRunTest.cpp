#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "account/SyncRun.h"
#include "account/WaitTickTimer.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/VersionCheck.h"
#include "tests/requests/FakeServer.h"
#include "tests/support/LearnerFolders.h"
#include "tests/support/PageHold.h"
#include "tests/sync/SyncFixture.h"
#include "tests/sync/TestHttpServer.h"

namespace vm::test {
namespace {

class SyncRunTest : public SyncTest {
 protected:
  // Local and server tables emptied, box records cleared.
  void StartAfresh() {
    StartServer();
    for (const QString table : {"oksentence", "errsentence", "essay"}) Exec("DELETE FROM " + table);
    App().account.UserPno = App().account.SyncPno = kPno;
    prompts_ = SyncPrompts();
  }

  // The message that ended an import run.
  QString CompletionMessage() {
    WaitUntil([this] { return !prompts_.shown.isEmpty(); }, 5000);
    return prompts_.shown.value(0);
  }

  // The newest row here, which the server never had.
  void AddStrayRow() {
    Exec(
        "INSERT INTO oksentence (sid, sentence, sDate, upload) VALUES ('99999999999999', "
        "'Stray.', '2014-03-02', 'Y')");
  }

  QStringList CorrectRows() { return Column("SELECT sentence || ':' || upload FROM oksentence"); }
};

TEST_F(SyncRunTest, SameChecksumAndNothingPendingOnlyCompares) {
  for (const QString mode : {"NOMSG", "UPLOAD"}) {
    SCOPED_TRACE(mode.toStdString());
    StartAfresh();
    // A second run asked for while one runs is refused.
    bar_.onEnabled = [this](bool enabled) {
      if (!enabled) run_->SyncProgress("NOMSG");
    };
    Run(mode);
    bar_.onEnabled = {};
    // The quiet run of start-up leaves the bar alone and shows no box.
    const bool quiet = mode == "NOMSG";
    EXPECT_EQ(prompts_.progress, quiet ? QStringList() : QStringList{"3008"});
    // The reachability test first, then the comparison, and nothing else.
    const std::vector<standin::FormRequest> asked = server_->Received();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].page, "p_getconn.asp");
    EXPECT_EQ(asked[1].page, "p_sync_checksum.asp");
    EXPECT_EQ(bar_.parked, quiet ? 0 : 1);
    EXPECT_FALSE(run_->CompletionPending());
    bar_.parked = 0;
  }
}

TEST_F(SyncRunTest, DifferingChecksumDownloadsInTheFullModesOnly) {
  struct Case {
    QString mode;
    QStringList rows;
    int downloads;
  };
  const Case cases[] = {
      {"UPLOAD", {"Shared.:Y", "New.:Y", "Stray.:Y"}, 0},
      {"NOMSG", {"Shared.:Y", "New.:Y"}, 3},
      {"", {"Shared.:Y", "New.:Y"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode.toStdString());
    StartAfresh();
    AddCorrect("Shared.", "N");
    Run("UPLOAD");
    AddCorrect("New.", "N");
    AddStrayRow();
    server_->ClearReceived();
    prompts_ = SyncPrompts();
    bar_.parked = 0;

    Run(c.mode);

    EXPECT_EQ(Asked("p_update_err_rec.asp"), 1);
    EXPECT_EQ(Asked("p_sync_checksum.asp"), 2);
    EXPECT_EQ(Asked("p_sync_client_new.asp"), c.downloads);
    EXPECT_EQ(CorrectRows(), c.rows);
    // The quiet run takes the bar, and shows its boxes, from the upload on.
    const QStringList boxes =
        c.mode == "NOMSG" ? QStringList({"3004", "3008"}) : QStringList({"3008", "3004", "3008"});
    EXPECT_EQ(prompts_.progress.mid(0, boxes.size()), boxes);
    EXPECT_EQ(prompts_.progress.size(), boxes.size() + c.downloads);
    EXPECT_EQ(bar_.parked, 1);
    // The import brought nothing this computer did not hold.
    if (c.mode.isEmpty()) EXPECT_EQ(CompletionMessage(), "5001");
  }
}

TEST_F(SyncRunTest, ImportBringsTheOlderAccountsRecordsOrSaysNothingWasFound) {
  const QString kEmptyPno = "20220001";
  ASSERT_TRUE(server_->AddAccount(kEmptyPno, "secret-2022"));
  // The older account's records, uploaded by the program on another computer.
  ASSERT_TRUE(PostUploadForm(kOldPno, {{"N", "", "Written on the old account.", "N"},
                                       {"N", "essay", "E-old", "Old topic<@>I go.<@>I went."}}));
  AddCorrect("Written on this account.", "N");
  Run("UPLOAD");
  // This computer holds the account's whole copy: a quiet run only compares.
  prompts_ = SyncPrompts();
  Run("NOMSG");
  ASSERT_TRUE(prompts_.progress.isEmpty());

  struct Case {
    const char* name;
    QString fromPno;
    QString message;
  };
  const Case cases[] = {
      {"the older account's records", kOldPno, "50"},
      {"imported already", kOldPno, "5001"},
      {"an account without records", kEmptyPno, "5001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The import follows the older account's login.
    QString older = c.fromPno;
    ASSERT_TRUE(CheckAccountPassword(older, older == kOldPno ? "secret-2023" : "secret-2022")
                    .startsWith("OK"));
    App().account.SyncPno = c.fromPno;
    prompts_ = SyncPrompts();
    server_->ClearReceived();
    Run("");
    EXPECT_EQ(CompletionMessage(), c.message);
    ASSERT_TRUE(server_->LastReceived("p_sync_client_new.asp"));
    EXPECT_EQ(server_->LastReceived("p_sync_client_new.asp")->Value("frompno"), c.fromPno);
    EXPECT_EQ(CorrectRows(),
              QStringList({"Written on this account.:Y", "Written on the old account.:Y"}));
    EXPECT_EQ(Column("SELECT essayId || ':' || quiz FROM essay"), QStringList{"E-old:Old topic"});
  }

  // An import that cannot download says so.
  App().account.SyncPno = kOldPno;
  server_->Stop();
  prompts_ = SyncPrompts();
  Run("");
  EXPECT_EQ(CompletionMessage(), "1");
  EXPECT_EQ(CorrectRows().size(), 2);
}

TEST_F(SyncRunTest, TwoComputersOfOneAccountConverge) {
  const Environment first = App().env;
  ScratchFolder otherBase;
  ASSERT_TRUE(PrepareLearnerFolders(otherBase.path(), {.engineFolder = false}));
  App().env.ProgramFolder = otherBase.path();
  const Environment second = App().env;
  // A start of the program on one computer, after the learner wrote `sentence`.
  const auto startOn = [this](const Environment& computer, const QString& sentence) {
    App().env = computer;
    if (!sentence.isEmpty()) AddCorrect(sentence, "N");
    Run("NOMSG");
  };
  startOn(first, "Written on A.");
  startOn(second, "Written on B.");
  startOn(first, "Written on A again.");
  startOn(second, "");

  for (const Environment& computer : {first, second}) {
    App().env = computer;
    QStringList rows = CorrectRows();
    rows.sort();
    EXPECT_EQ(rows, QStringList({"Written on A again.:Y", "Written on A.:Y", "Written on B.:Y"}));
    prompts_ = SyncPrompts();
    Run("NOMSG");
    EXPECT_TRUE(prompts_.progress.isEmpty());  // only a comparison
  }
  App().env = first;
}

TEST_F(SyncRunTest, DetailLinesFollowShowDetailMessage) {
  App().env.ShowDetailMessage = true;
  AddCorrect("Shared.", "N");
  Run("UPLOAD");
  EXPECT_EQ(prompts_.progress, QStringList({"3008", "3004", "3004", "3004", "3004", "3008"}));
}

TEST_F(SyncRunTest, UploadBeforeAnUpdateSendsTheAccountsOwnRows) {
  App().account.SyncPno = kOldPno;
  AddCorrect("Not lost.", "N");
  UploadPendingRecords();
  EXPECT_TRUE(App().wait.UploadDone);
  EXPECT_EQ(App().account.SyncPno, kPno);
  EXPECT_EQ(server_->LastReceived("p_update_err_rec.asp")->Value("frompno"), kPno);
  EXPECT_EQ(CorrectRows(), QStringList{"Not lost.:Y"});
}

// An update that brings a new database, against the local server: the
// data folder is set aside only once the server has confirmed every row,
// and the new one keeps the account. A server that answers the upload with
// HTTP 500 puts the update off (message 1): nothing moves, the rows stay
// pending, the account stays.
TEST_F(SyncRunTest, UpdateWithANewDatabaseWaitsUntilTheServerHasEveryRow) {
  ASSERT_TRUE(EnsurePrivateFolder(MakerFolder()));
  ASSERT_TRUE(WriteFileAtomic(UpdaterCopyPath(), "#!/bin/sh\n", 0700));
  ReadWriteSetFile(App().env.SetupFilePath, "W", "Pno", kPno);
  AddCorrect("Not lost.", "N");
  AddWrong("Not *lost* either.", "E001", "N");
  QList<QStringList> started;
  const VersionCheckSeams seams = NewDatabaseUpdateSeams(started);
  {
    FakeServer failing;
    failing.Answer("p_getconn.asp", "ONLINE_2024-05-03 14:05:09");
    failing.Answer("p_sync_checksum.asp", "ERR_CHECKSUM");
    failing.Answer("p_update_err_rec.asp", "", 500);
    UseServer(failing.Root());
    prompts_.answers = {"YES"};
    EXPECT_EQ(RunVersionCheck("1.9903.201", seams), VersionCheckResult::GoOn);
    EXPECT_EQ(failing.Count("p_update_err_rec.asp"), 1);
  }
  EXPECT_EQ(prompts_.shown, QStringList({"4", "1"}));
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(Rows("oksentence", "N") + Rows("errsentence", "N"), 2);
  EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "Pno"), kPno);

  UseServer(server_->Root());
  prompts_ = SyncPrompts();
  prompts_.answers = {"YES"};
  EXPECT_EQ(RunVersionCheck("1.9903.201", seams), VersionCheckResult::UpdaterStarted);
  EXPECT_EQ(started.size(), 1);
  EXPECT_EQ(ServerColumn("select count(*) from sync_sentence_rows"), QStringList{"2"});
  EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), QStringList{"setup.set"});
  EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "Pno"), kPno);
  EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "DbOwner"), kPno);
}

// A server that takes connections but fails the reachability test (one that
// hangs answers nothing at all): the run asks nothing before the reachability
// test and nothing after it, so that quitting against a hanging server waits
// for the reachability test's short limit alone.
TEST_F(SyncRunTest, ServerFoundOfflineBeforeTheUploadEndsTheRun) {
  for (const QString mode : {"UPLOAD", "NOMSG"}) {
    SCOPED_TRACE(mode.toStdString());
    std::atomic<int> checksums{0};
    std::atomic<int> others{0};
    TestHttpServer offline;
    offline.Http().set_keep_alive_max_count(1);  // its stop waits for no idle connection
    offline.Http().Post("/p_sync_checksum.asp",
                        [&](const httplib::Request&, httplib::Response& res) {
                          ++checksums;
                          res.set_content("NO", "text/plain");
                        });
    offline.Http().set_error_handler([&](const httplib::Request&, httplib::Response& res) {
      ++others;
      res.set_content("OFFLINE", "text/plain");
    });
    offline.Start();
    UseServer(offline.Root());
    Exec("DELETE FROM oksentence");
    AddCorrect("Still here.", "N");
    Run(mode);
    EXPECT_EQ(checksums.load(), 0);
    EXPECT_EQ(others.load(), 1);  // the reachability test
    EXPECT_EQ(Rows("oksentence", "N"), 1);
  }
}

// A server whose reachability page answers and whose other pages hang: the
// run ends at the first request that brings no answer, asks nothing after
// it, and the rows stay pending for the next run.
TEST_F(SyncRunTest, HalfWorkingServerEndsTheRunAtTheFirstRequestWithoutAnswer) {
  const struct {
    const char* hanging;
    QStringList asked;
  } cases[] = {
      {"p_sync_checksum.asp", {"p_getconn.asp", "p_sync_checksum.asp"}},
      {"p_update_err_rec.asp", {"p_getconn.asp", "p_sync_checksum.asp", "p_update_err_rec.asp"}},
  };
  for (const auto& c : cases) {
    for (const QString mode : {"UPLOAD", "NOMSG"}) {
      SCOPED_TRACE(std::string(c.hanging) + " " + mode.toStdString());
      StartAfresh();
      App().env.RequestTotalTimeoutMs = 500;
      AddCorrect("Still here.", "N");
      {
        const PageHold hold(*server_, {c.hanging});
        Run(mode);
      }
      QStringList asked;
      for (const standin::FormRequest& request : server_->Received()) asked << request.page;
      EXPECT_EQ(asked, c.asked);
      EXPECT_EQ(Rows("oksentence", "N"), 1);
    }
  }
}

// The quiet runs (the start-up's, the quit's, an essay's closing upload) park
// the bar: their requests together keep to a small budget against a slow or
// half-working server, however long one request may wait. A row the run
// could not send stays new, the next run against a server that answers sends
// it, and the server holds it once (nothing lost, nothing twice). An import,
// which the learner waits on, keeps the ordinary limits.
TEST_F(SyncRunTest, QuietRunsKeepToTheirBudgetAndTheNextRunSendsTheRest) {
  using namespace std::chrono_literals;
  constexpr int kOrdinaryMs = 40000;
  const struct {
    const char* what;
    std::chrono::milliseconds late;  // 0: the page named hangs
    const char* hanging;
  } cases[] = {
      {"every page late", 400ms, nullptr},
      {"checksum page hangs", 0ms, "p_sync_checksum.asp"},
      {"upload page hangs", 0ms, "p_update_err_rec.asp"},
  };
  for (const auto& c : cases) {
    for (const QString mode : {"UPLOAD", "NOMSG"}) {
      SCOPED_TRACE(std::string(c.what) + " " + mode.toStdString());
      StartAfresh();
      Environment& env = App().env;
      env.RequestTotalTimeoutMs = env.RequestConnectTimeoutMs = kOrdinaryMs;
      env.OnlineTestTimeoutMs = 5000;
      env.QuietSyncBudgetMs = 1000;
      AddCorrect("Sent once.", "N");
      QElapsedTimer took;
      {
        std::unique_ptr<PageDelay> delay;
        std::unique_ptr<PageHold> hold;
        if (c.hanging)
          hold = std::make_unique<PageHold>(*server_, QStringList{c.hanging});
        else
          delay = std::make_unique<PageDelay>(*server_, c.late);
        took.start();
        Run(mode);
        EXPECT_LT(took.elapsed(), kOrdinaryMs / 2);
      }
      EXPECT_EQ(Rows("oksentence", "N"), 1);

      Run(mode);
      EXPECT_EQ(Rows("oksentence", "N"), 0);
      EXPECT_EQ(
          ServerColumn("select count(*) from sync_sentence_rows where sentence = 'Sent once.'"),
          QStringList{"1"});
    }
  }
  StartAfresh();
  App().env.QuietSyncBudgetMs = 1000;
  AddCorrect("Imported too.", "N");
  {
    const PageDelay delay(*server_, 400ms);
    Run("");
  }
  EXPECT_EQ(Rows("oksentence", "N"), 0);
}

TEST(WaitTickTimerTest, CountsTicksWhileEnabledUpToTheSixteenBitLimit) {
  ResetAppState();
  WaitTickTimer timer(5);
  timer.SetEnabled(true);
  EXPECT_TRUE(WaitUntil([] { return App().wait.WaitTicks >= 3; }, 5000));
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.IsEnabled());
  App().wait.WaitTicks = INT16_MAX;
  timer.tmrWait_Timer();
  EXPECT_EQ(App().wait.WaitTicks, INT16_MAX);
  ResetAppState();
}

}  // namespace
}  // namespace vm::test
