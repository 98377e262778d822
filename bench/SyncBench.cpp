// The synchronisation run against the local server on loopback: the upload of
// N pending rows (SyncProgress "UPLOAD") and the re-download of an account of
// N rows into a database that differs (SyncProgress "NOMSG"), for 1k, 10k and
// 50k rows. The counter rows_per_second is what the learner waits for. And
// the start-up's quiet run against a server that sends large pages fast and
// never finishes: the run must end within its request budget (storing
// included) plus one page, with the process's peak resident memory
// (peak_resident_mb, from /proc) well under 300 MB.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "account/SyncRun.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "tests/support/LearnerFolders.h"
#include "tests/sync/LargePagesServer.h"

namespace {

const QString kKey = QStringLiteral("benchkey");
const QString kPno = QStringLiteral("20240001");

// A learner's folders, a file-backed local server holding the account, and
// the program's synchronisation window.
class SyncWorld {
 public:
  SyncWorld() {
    vm::ResetAppState();
    vm::ResetRecordIdCounter();
    ready_ = vm::test::PrepareLearnerFolders(dir_.path(), {.engineFolder = false});
    vm::Environment& env = vm::App().env;
    env.ProgramFolder = dir_.path();
    env.ClientKey = kKey;
    vm::App().account.UserPno = vm::App().account.SyncPno = kPno;
    vm::App().account.eduBackground = "u1";
    vm::SetPromptHost(&prompts_);
    vm::standin::ServerSettings settings;
    settings.clientKey = kKey;
    settings.dataFile = vm::JoinPath(dir_.path(), "server.sqlite");
    server_ = std::make_unique<vm::standin::LocalServer>(settings);
    ready_ = ready_ && server_->Start(0) && server_->AddAccount(kPno, "secret-2024");
    env.ServerUrlRoot = server_->Root();
    db_ = vm::Database::Open(env.UserDbConnectString);
    ready_ = ready_ && db_;
  }
  ~SyncWorld() {
    db_.reset();
    if (server_) server_->Stop();
    vm::SetPromptHost(nullptr);
  }

  bool Ready() const { return ready_; }
  void UseServer(const QString& root) { vm::App().env.ServerUrlRoot = root; }

  // N new rows: nine in ten sentences (correct and wrong alike), one in ten
  // an essay with its texts.
  void AddPendingRows(int rows) {
    db_->Transaction([&] {
      for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        if (i % 10 == 9) {
          db_->Exec(
              "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, "
              "sDate) VALUES (?, 'W1', ?, ?, ?, 'N', 'N', '2024-03-02')",
              {vm::NewRecordId(), "My day " + n, QString("I go home and I eat. ").repeated(12),
               QString("I went home and I ate. ").repeated(12)});
        } else if (i % 2 == 0) {
          db_->Exec(
              "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, "
              "haveHtm) VALUES (?, 'N', ?, '2024-03-02', 'N', '0', '0', 'N')",
              {vm::NewRecordId(), "This is my sentence number " + n + "."});
        } else {
          db_->Exec(
              "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, "
              "haveHtm) VALUES (?, ?, 'E001', '2024-03-02', 'N', '0', '0', 'N')",
              {vm::NewRecordId(), "He *go* to school number " + n + "."});
        }
      }
      return true;
    });
  }

  int Rows(const QString& where = {}) {
    int total = 0;
    for (const QString table : {"oksentence", "errsentence", "essay"})
      total += db_->FirstField("SELECT COUNT(*) FROM " + table + where).toInt();
    return total;
  }

  // Another computer of the account: the local tables hold one row of their
  // own, so the checksums differ and the run downloads.
  void ForgetLocalRows() {
    for (const QString table : {"oksentence", "errsentence", "essay"})
      db_->Exec("DELETE FROM " + table);
    db_->Exec(
        "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
        "VALUES ('99999999999999', 'N', 'Only here.', '2024-03-02', 'Y', '0', '0', 'N')");
  }

  // One run as its callers make it; the seconds it took.
  double Run(const QString& mode) {
    vm::App().wait.UploadDone = false;
    QElapsedTimer clock;
    clock.start();
    run_.SyncProgress(mode);
    return clock.nsecsElapsed() / 1e9;
  }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
  vm::ScriptedPrompts prompts_;
  std::unique_ptr<vm::standin::LocalServer> server_;
  std::unique_ptr<vm::Database> db_;
  vm::SyncRun run_;
};

void Report(benchmark::State& state, double seconds, int rows) {
  state.SetIterationTime(seconds);
  state.counters["rows_per_second"] = benchmark::Counter(rows / seconds);
}

void BM_Upload(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SyncWorld world;
    if (!world.Ready()) return state.SkipWithError("no local server");
    world.AddPendingRows(rows);
    const double seconds = world.Run("UPLOAD");
    if (world.Rows(" WHERE upload <> 'Y'") != 0) return state.SkipWithError("rows left pending");
    Report(state, seconds, rows);
  }
}

void BM_Download(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SyncWorld world;
    if (!world.Ready()) return state.SkipWithError("no local server");
    world.AddPendingRows(rows);
    world.Run("UPLOAD");
    world.ForgetLocalRows();
    const double seconds = world.Run("NOMSG");
    if (world.Rows() != rows) return state.SkipWithError("the account's rows did not arrive");
    Report(state, seconds, rows);
  }
}

void BM_StartupDownloadOfLargePages(benchmark::State& state) {
  const size_t pageBytes = static_cast<size_t>(state.range(0)) << 20;
  for (auto _ : state) {
    SyncWorld world;
    if (!world.Ready()) return state.SkipWithError("no local server");
    world.AddPendingRows(1000);
    world.Run("UPLOAD");
    vm::test::LargePagesServer large(pageBytes);
    world.UseServer(large.Root());
    vm::test::PeakResidentKb();
    const double seconds = world.Run("NOMSG");
    state.SetIterationTime(seconds);
    state.counters["peak_resident_mb"] = vm::test::PeakResidentKb() / 1024.0;
    state.counters["pages"] = large.Pages();
    state.counters["budget_s"] = vm::App().env.QuietSyncBudgetMs / 1000.0;
    if (world.Rows() != 1000) return state.SkipWithError("the old rows did not stay");
  }
}

BENCHMARK(BM_StartupDownloadOfLargePages)
    ->Arg(4)
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
