// Start-up to the main bar mapped, with the program's real windows offscreen:
// against the local server, against a dead server (port closed), a silent
// one (accepts, never answers) and a half-working one (only its reachability
// page answers), and with an account whose 10k rows the quiet
// synchronisation at start-up downloads (the bar is parked while it runs, so
// "mapped" means shown on the screen, not parked); and with an account
// against a server that hangs one page after a real answer, or answers every
// page 4 s late (to the bar usable). Each iteration starts a first start from
// an empty base folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "checking/ui/frmMain.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/SettingsFile.h"
#include "startup/StartupSequence.h"
#include "startup/VersionText.h"
#include "startup/ui/AppWiring.h"
#include "startup/ui/DebugWindow.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/SplashWindow.h"
#include "tests/requests/SilentListener.h"
#include "tests/support/PageHold.h"

namespace {

constexpr char kLearner[] = "12345678";
constexpr int kLimitMs = 300000;

// A base folder (TMP) and a program folder of its own for one start.
class StartWorld {
 public:
  explicit StartWorld(const QString& serverRoot) {
    oldTmp_ = qgetenv("TMP");
    qputenv("TMP", base_.path().toUtf8());
    vm::ResetAppState();
    QDir().mkpath(program_.filePath("giz"));
    for (const char* archive : {"vlmdata.giz", "Lexomir.giz"})
      QFile::copy(QStringLiteral(VELMORA_GIZ_DIR "/") + archive,
                  program_.filePath(QStringLiteral("giz/") + archive));
    QFile ini(program_.filePath("debug.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("VLM_ServerUrlRoot=" + serverRoot + "\r\n").toUtf8());
    ini.close();
    vm::App().env.ProgramFolder = program_.path();
  }
  ~StartWorld() {
    vm::SplashWindow::Instance().Unload();
    if (vm::App().windows.MainOpen) vm::MainBar().Unload();
    vm::DebugWindow::Instance().hide();
    vm::MessageWindow::ClearNextAnswers();
    vm::ResetAppState();
    qputenv("TMP", oldTmp_);
  }
  // The learner's account number in setup.set, as a returning learner has it.
  void SetLearner(const QString& pno) {
    const QString data = vm::ResolveBaseFolder() + "/" + vm::App().env.DataFolderName;
    QDir().mkpath(data);
    vm::ReadWriteSetFile(data + "/setup.set", "W", "Pno", pno);
  }

 private:
  QTemporaryDir base_;
  QTemporaryDir program_;
  QByteArray oldTmp_;
};

// Milliseconds from the start of the start-up to the main bar shown on the
// screen (not parked); the start-up's message boxes answer "OK". The time
// until the whole start-up has returned (the quiet synchronisation's
// download included) goes to `doneMs`.
double startToMainBar(double& doneMs) {
  for (int i = 0; i < 4; ++i) vm::MessageWindow::QueueNextAnswer("OK");
  QElapsedTimer clock;
  std::optional<qint64> mappedAt;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!mappedAt && vm::App().windows.MainOpen && vm::MainBar().isVisible() &&
        vm::MainBar().x() > -1000)
      mappedAt = clock.elapsed();
  });
  probe.start(1);
  clock.start();
  vm::StartupSeams seams = vm::WindowStartupSeams();
  seams.startProgram = [](const QString&, const QStringList&) { return std::optional<qint64>(); };
  vm::StartupSequence startup(seams);
  if (startup.Run({}) != vm::StartupOutcome::Running) return -1;
  doneMs = static_cast<double>(clock.elapsed());
  vm::WaitUntil([&] { return mappedAt.has_value(); }, kLimitMs);
  return mappedAt ? static_cast<double>(*mappedAt) : -1;
}

// Milliseconds from the start to the main bar usable: the start-up (with the
// splash's quiet synchronisation, which parks and disables the bar) has
// returned and the bar is on the screen and enabled.
double startToUsableMainBar() {
  for (int i = 0; i < 4; ++i) vm::MessageWindow::QueueNextAnswer("OK");
  QElapsedTimer clock;
  clock.start();
  vm::StartupSeams seams = vm::WindowStartupSeams();
  seams.startProgram = [](const QString&, const QStringList&) { return std::optional<qint64>(); };
  vm::StartupSequence startup(seams);
  if (startup.Run({}) != vm::StartupOutcome::Running) return -1;
  const bool usable = vm::WaitUntil(
      [] {
        return vm::App().windows.MainOpen && vm::MainBar().isVisible() &&
               vm::MainBar().x() > -1000 && vm::MainBar().isEnabled();
      },
      kLimitMs);
  return usable ? static_cast<double>(clock.elapsed()) : -1;
}

void report(benchmark::State& state) {
  double doneMs = 0;
  const double ms = startToMainBar(doneMs);
  if (ms < 0) state.SkipWithError("the main bar never came up");
  state.SetIterationTime(ms / 1000.0);
  state.counters["to_main_bar_ms"] = ms;
  state.counters["startup_done_ms"] = doneMs;
}

void BM_StartWithLocalServer(benchmark::State& state) {
  vm::standin::LocalServer server;
  server.Start(0);
  server.SetVersion("vlm", vm::ProgramVersionText());
  server.SetVersion("big", vm::ProgramVersionText());
  for (auto _ : state) {
    StartWorld world(server.Root());
    report(state);
  }
}

void BM_StartWithDeadServer(benchmark::State& state) {
  const QString root = vm::test::ClosedPortRoot();
  for (auto _ : state) {
    StartWorld world(root);
    report(state);
  }
}

void BM_StartWithSilentServer(benchmark::State& state) {
  vm::test::SilentListener silent;
  for (auto _ : state) {
    StartWorld world(silent.Root());
    report(state);
  }
}

void BM_StartWithTenThousandRowsToDownload(benchmark::State& state) {
  vm::standin::LocalServer server;
  server.Start(0);
  server.SetVersion("vlm", vm::ProgramVersionText());
  server.SetVersion("big", vm::ProgramVersionText());
  server.AddAccount(kLearner, "pass1234");
  server.WithDatabase([](vm::Database& db) {
    db.Exec("BEGIN");
    for (int i = 1; i <= 10000; ++i) {
      db.Exec(
          "INSERT INTO sync_sentence_rows (pno, tp, errcode, sentence, sDate, essayId, essaySId, "
          "haveHtm) VALUES (?, 'ok', '', ?, '2026/01/02', '', '', 'N')",
          {QString(kLearner), QStringLiteral("Sentence number %1 was written well.").arg(i)});
    }
    db.Exec("COMMIT");
  });
  for (auto _ : state) {
    StartWorld world(server.Root());
    world.SetLearner(kLearner);
    report(state);
    state.PauseTiming();
    std::unique_ptr<vm::Database> db = vm::Database::Open(vm::App().env.UserDbConnectString);
    const auto rows =
        db ? db->Query("SELECT COUNT(*) FROM oksentence").rows : std::vector<QVariantList>{};
    state.counters["rows_downloaded"] = rows.empty() ? 0.0 : rows.front().value(0).toDouble();
    state.ResumeTiming();
  }
}

// Each iteration starts the returning learner against `server` and reports
// the time to the main bar usable.
void reportUsableBarForTheLearner(benchmark::State& state, const vm::standin::LocalServer& server) {
  for (auto _ : state) {
    StartWorld world(server.Root());
    world.SetLearner(kLearner);
    const double ms = startToUsableMainBar();
    if (ms < 0) state.SkipWithError("the main bar never became usable");
    state.SetIterationTime(ms / 1000.0);
    state.counters["to_usable_main_bar_ms"] = ms;
  }
}

// A server with the learner's account and the program's own version.
void startServerOfTheLearner(vm::standin::LocalServer& server) {
  server.Start(0);
  server.AddAccount(kLearner, "pass1234");
  server.SetVersion("vlm", vm::ProgramVersionText());
  server.SetVersion("big", vm::ProgramVersionText());
}

// The half-working server: its reachability page answers, every other page
// hangs (held until the benchmark ends); a returning learner with an account.
void BM_StartWithHalfWorkingServer(benchmark::State& state) {
  vm::standin::LocalServer server;
  server.Start(0);
  server.AddAccount(kLearner, "pass1234");
  {
    const std::unique_ptr<vm::test::PageHold> hold =
        vm::test::PageHold::AllBut(server, {"p_getconn.asp"});
    reportUsableBarForTheLearner(state, server);
  }
  server.Stop();
}

// A returning learner against a server that gives a real answer and then
// hangs one page (held until the benchmark ends): 0 the settings answer and
// every other page but the reachability test hangs, 1 version "vlm" hangs,
// 2 "vlm" answers and "big" hangs, 3 the synchronisation's checksum hangs.
void BM_StartWithOnePageHangingAfterAnAnswer(benchmark::State& state) {
  vm::standin::LocalServer server;
  startServerOfTheLearner(server);
  {
    std::unique_ptr<vm::test::PageHold> hold;
    switch (state.range(0)) {
      case 0:
        hold = vm::test::PageHold::AllBut(server, {"p_getconn.asp", "p_getusersettings.asp"});
        break;
      case 1:
        hold = std::make_unique<vm::test::PageHold>(server, QStringList{"p_getversion.asp"});
        break;
      case 2:
        hold = vm::test::PageHold::After(server, "p_getversion.asp", 1);
        break;
      default:
        hold = std::make_unique<vm::test::PageHold>(server, QStringList{"p_sync_checksum.asp"});
        break;
    }
    reportUsableBarForTheLearner(state, server);
  }
  server.Stop();
}

// A returning learner against a server whose every page answers 4 s late
// (each within the reachability test's limit).
void BM_StartWithEveryPageLate(benchmark::State& state) {
  vm::standin::LocalServer server;
  startServerOfTheLearner(server);
  {
    const vm::test::PageDelay late(server, std::chrono::milliseconds(4000));
    reportUsableBarForTheLearner(state, server);
  }
  server.Stop();
}

BENCHMARK(BM_StartWithLocalServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartWithDeadServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StartWithSilentServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartWithHalfWorkingServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartWithOnePageHangingAfterAnAnswer)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartWithEveryPageLate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartWithTenThousandRowsToDownload)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (!vm::PrepareBeforeApplication()) return 1;
  QApplication app(argc, argv);
  vm::InstallWindowServices();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vm::ReleaseWindowsAtQuit();
  return 0;
}
