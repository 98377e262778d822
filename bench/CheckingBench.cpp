// The learner's road of one sentence check, on the real main bar and the real
// browser window (offscreen), for the local engine and for the web engine of
// the in-process local server. Each iteration times the engine alone, then
// Enter in the bar's input box until
//   - the row is stored: the bar takes clicks again (it is released only
//     after the row has been stored), and
//   - the page is shown: the browser window's second tab has loaded the
//     result page (the decode page of a local check, the web engine's page).
// The counters are medians over the iterations; the *_overhead_ms counters
// are what the program adds to the engine's own time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/WindowBenchmarkMain.h"
#include "checking/EngineCheckCode.h"
#include "checking/WebEngineExchange.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/support/LearnerFolders.h"

namespace {

const QString kSentence = QStringLiteral("He go to school every day.");
// The engine runs under a name of its own, so no other engine is ended.
const QString kEngine = QStringLiteral("lexomir2bench");
const QString kClientKey = QStringLiteral("benchkey");
// Longest wait for a page or the bar; a road that takes longer has failed.
constexpr int kLimitMs = 20000;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Notes the moments the road passes: the bar enabled again, and a page
// loaded in the browser window's second tab.
class RoadWatch : public QObject {
 public:
  RoadWatch() {
    vm::MainBar().installEventFilter(this);
    connect(vm::frmBrowser().webOther()->page(), &QWebEnginePage::loadFinished, this,
            [this](bool ok) {
              const QString url = vm::frmBrowser().webOther()->LocationUrl().toString();
              if (ok && !pageMs_ && url.startsWith(pagePrefix_)) pageMs_ = Now();
            });
  }

  void Start(const QString& pagePrefix) {
    pagePrefix_ = pagePrefix;
    releasedMs_.reset();
    pageMs_.reset();
    clock_.start();
  }
  double Now() const { return clock_.nsecsElapsed() / 1e6; }
  std::optional<double> ReleasedMs() const { return releasedMs_; }
  std::optional<double> PageMs() const { return pageMs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The check enables the bar again once the row is stored and the result
    // word set.
    if (event->type() == QEvent::EnabledChange && vm::MainBar().isEnabled() && !releasedMs_ &&
        clock_.isValid() && !vm::App().handoff.EngineResult.isEmpty())
      releasedMs_ = Now();
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer clock_;
  QString pagePrefix_;
  std::optional<double> releasedMs_;
  std::optional<double> pageMs_;
};

// A learner's folders in a private scratch folder with the engine installed,
// the local server, the program's message window and the loaded main bar.
class BenchWorld {
 public:
  BenchWorld() {
    vm::ResetAppState();
    ready_ = vm::test::PrepareLearnerFolders(dir_.path());
    vm::standin::ServerSettings settings;
    settings.clientKey = kClientKey;
    server_ = std::make_unique<vm::standin::LocalServer>(settings);
    ready_ = ready_ && server_->Start(0);
    vm::Environment& env = vm::App().env;
    env.ClientKey = kClientKey;
    env.ServerUrlRoot = server_->Root();
    env.WebEnginePublisherRoot = server_->Root();
    env.WebEngineRoot = server_->Root();
    env.WebSiteRoot = server_->Root();
    const auto program = vm::ReadFileBytes(QStringLiteral(LEXOMIR2_PROGRAM));
    ready_ = ready_ && program && vm::WriteFileAtomic(env.EngineFolder + kEngine, *program, 0700);
    vm::MessageWindow::Install();
    vm::MainBar().Check().LocalClient().SetEngineProgram(kEngine);
    vm::MainBar().Load();
    ready_ = ready_ && vm::WaitUntil([] { return !vm::MainBar().FadeTimerRunning(); }, kLimitMs);
    watch_ = std::make_unique<RoadWatch>();
  }
  ~BenchWorld() {
    watch_.reset();
    vm::MainBar().Unload();
    vm::SuggestWindow().Unload();
    vm::frmBrowser().Unload();
    vm::SetPromptHost(nullptr);
  }

  bool Ready() const { return ready_; }
  QString ServerRoot() const { return server_->Root(); }

  struct Road {
    double rowMs = 0;   // Enter to the row stored and the bar released
    double pageMs = 0;  // Enter to the result page shown
  };
  // Enter in the bar's input box; empty when the check or its page failed.
  std::optional<Road> Enter(const QString& pagePrefix) {
    vm::frmMain& bar = vm::MainBar();
    // The learner clicks into the box (which leaves the placeholder style)
    // and types the sentence.
    bar.FocusInput();
    vm::LetEventsRun();
    bar.txtInput()->SetText(kSentence);
    vm::App().handoff.EngineResult.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    watch_->Start(pagePrefix);
    QCoreApplication::sendEvent(bar.txtInput(), &press);
    vm::WaitUntil([this] { return watch_->ReleasedMs() && watch_->PageMs(); }, kLimitMs);
    if (vm::App().handoff.EngineResult != QLatin1String("ERRS")) return std::nullopt;
    if (!watch_->ReleasedMs() || !watch_->PageMs()) return std::nullopt;
    return Road{*watch_->ReleasedMs(), *watch_->PageMs()};
  }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
  std::unique_ptr<vm::standin::LocalServer> server_;
  std::unique_ptr<RoadWatch> watch_;
};

// The engine program alone: start, check, exit (watched closely, so that
// the measure holds no waiting of our own), then its page removed.
double LocalEngineAlone() {
  const vm::Environment& env = vm::App().env;
  vm::RewriteEngineSettings("RESET");
  vm::ReadWriteSetFile(env.EngineSettingsFile, "W", "sentence", kSentence);
  QElapsedTimer clock;
  clock.start();
  const std::optional<qint64> pid =
      vm::StartProgram(env.EngineFolder + kEngine, {"," + vm::MakeEngineCheckCode()});
  if (!pid) return -1;
  while (!vm::ProcessExitCode(*pid)) ::usleep(100);
  const double ms = clock.nsecsElapsed() / 1e6;
  QFile::remove(vm::ReadWriteSetFile(env.EngineSettingsFile, "R", "htm4chk"));
  return ms;
}

// The web engine alone: one check request to its page and the reply.
double WebEngineAlone() {
  QElapsedTimer clock;
  clock.start();
  const std::optional<QString> reply =
      vm::SendServerRequest(vm::App().env.WebEngineRoot + vm::kWebCheckPage,
                            vm::WebCheckFields(kSentence, vm::MakeEngineCheckCode()));
  const double ms = clock.nsecsElapsed() / 1e6;
  return reply && vm::IsWebEngineAnswer(*reply) ? ms : -1;
}

// `goalMs` is the most the program may add to the engine until the row is
// stored; it is printed beside the figure.
void RunRoad(benchmark::State& state, bool web, double goalMs) {
  BenchWorld world;
  if (!world.Ready()) return state.SkipWithError("no learner's world (engine, server or bar)");
  vm::App().env.UseWebEngine = web;
  const QString pagePrefix = world.ServerRoot() + (web ? "engine_result/" : "p_decode.asp");
  double (*engineAlone)() = web ? WebEngineAlone : LocalEngineAlone;
  std::vector<double> engine, row, page;
  for (auto _ : state) {
    const double engineMs = engineAlone();
    const std::optional<BenchWorld::Road> road = world.Enter(pagePrefix);
    if (engineMs < 0 || !road) return state.SkipWithError("the check or its page did not end");
    engine.push_back(engineMs);
    row.push_back(road->rowMs);
    page.push_back(road->pageMs);
    state.SetIterationTime(road->rowMs / 1000.0);
  }
  std::vector<double> rowOverhead, pageOverhead;
  for (size_t i = 0; i < engine.size(); ++i) {
    rowOverhead.push_back(row[i] - engine[i]);
    pageOverhead.push_back(page[i] - engine[i]);
  }
  state.counters["engine_ms"] = Median(engine);
  state.counters["enter_to_row_ms"] = Median(row);
  state.counters["enter_to_page_ms"] = Median(page);
  state.counters["row_overhead_ms"] = Median(rowOverhead);
  state.counters["page_overhead_ms"] = Median(pageOverhead);
  state.counters["row_overhead_goal_ms"] = goalMs;
}

void BM_LocalEngineRoad(benchmark::State& state) { RunRoad(state, false, 50); }
BENCHMARK(BM_LocalEngineRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WebEngineRoad(benchmark::State& state) { RunRoad(state, true, 20); }
BENCHMARK(BM_WebEngineRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The windows holding browser pages go before the application object.
const bool kReleased = vm::bench::ReleaseAtTheEnd([] {
  vm::ReleaseSuggestWindow();
  vm::ReleaseBrowserWindow();
});

}  // namespace
