// Time from Enter in the main bar to EngineResult, for the local engine and
// for the web engine of the local server, with the engine's own time measured
// apart in the same iteration: the counter client_overhead_ms is what the
// client adds to the engine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "checking/EngineCheckCode.h"
#include "checking/EngineWaitTimer.h"
#include "checking/MainBarView.h"
#include "checking/SentenceCheck.h"
#include "checking/WebEngineExchange.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "tests/support/LearnerFolders.h"

namespace {

const QString kSentence = QStringLiteral("He go to school every day.");
const QString kEngine = QStringLiteral("lexomir2bench");

// The main bar without a window: the browser and the pop-up do their work
// outside the client, so they cost nothing here.
class QuietMainBar : public vm::MainBarView {
 public:
  QString InputText() const override { return text; }
  void SetInputText(const QString& value) override { text = value; }
  void SetInputSelection(int, int) override {}
  void SetInputSelColor(quint32) override {}
  void FocusInput() override {}
  void FocusHiddenBox() override {}
  void SetEnabled(bool) override {}
  void Park() override {}
  void Unpark() override {}
  void DoCloseAppEffect() override {}
  void NavigateSecondTab(const QString&) override {}
  void SubmitFormPageInSecondTab(const QString&) override {}
  void ShowSuggestWindow() override {}
  void HideSuggestTabs() override {}
  void ShowSuggest(const QString&, const QString&, vm::SuggestListOrigin) override {}
  QString text;
};

// A learner's folders in a private scratch folder, with the engine installed.
class BenchWorld {
 public:
  BenchWorld() {
    vm::ResetAppState();
    ready_ = vm::test::PrepareLearnerFolders(dir_.path());
    const vm::Environment& env = vm::App().env;
    const auto program = vm::ReadFileBytes(QStringLiteral(LEXOMIR2_PROGRAM));
    ready_ = ready_ && program && vm::WriteFileAtomic(env.EngineFolder + kEngine, *program, 0700);
    vm::SetPromptHost(&prompts_);
    entry_ = std::make_unique<vm::SentenceCheck>(bar_, timer_);
    entry_->LocalClient().SetEngineProgram(kEngine);
  }
  ~BenchWorld() { vm::SetPromptHost(nullptr); }

  bool Ready() const { return ready_; }

  // Enter in the bar; the milliseconds until EngineResult was set.
  double EnterToResult() {
    bar_.text = kSentence;
    vm::App().handoff.EngineResult.clear();
    QElapsedTimer clock;
    clock.start();
    entry_->txtInput_KeyDown(13, 0);
    const double ms = clock.nsecsElapsed() / 1e6;
    ok_ = vm::App().handoff.EngineResult == "ERRS";
    return ms;
  }
  bool LastCheckOk() const { return ok_; }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
  bool ok_ = false;
  QuietMainBar bar_;
  vm::ScriptedPrompts prompts_;
  vm::EngineWaitTimer timer_;
  std::unique_ptr<vm::SentenceCheck> entry_;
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

// Each iteration times the engine alone, then a whole check from Enter.
void RunRoad(benchmark::State& state, BenchWorld& world, double (*engineAlone)()) {
  double engineMs = 0, fullMs = 0;
  for (auto _ : state) {
    const double engine = engineAlone();
    const double full = world.EnterToResult();
    if (engine < 0 || !world.LastCheckOk()) return state.SkipWithError("the check did not end");
    engineMs += engine;
    fullMs += full;
    state.SetIterationTime(full / 1000.0);
  }
  using benchmark::Counter;
  state.counters["engine_ms"] = Counter(engineMs, Counter::kAvgIterations);
  state.counters["enter_to_result_ms"] = Counter(fullMs, Counter::kAvgIterations);
  state.counters["client_overhead_ms"] = Counter(fullMs - engineMs, Counter::kAvgIterations);
}

void BM_LocalEngineRoad(benchmark::State& state) {
  BenchWorld world;
  vm::App().env.UseWebEngine = false;
  if (!world.Ready()) return state.SkipWithError("the engine could not be installed");
  RunRoad(state, world, LocalEngineAlone);
}
BENCHMARK(BM_LocalEngineRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WebEngineRoad(benchmark::State& state) {
  BenchWorld world;
  vm::standin::ServerSettings settings;
  settings.clientKey = "benchkey";
  vm::standin::LocalServer server(settings);
  if (!world.Ready() || !server.Start(0)) return state.SkipWithError("no local server");
  vm::Environment& env = vm::App().env;
  env.UseWebEngine = true;
  env.ClientKey = "benchkey";
  env.WebEnginePublisherRoot = server.Root();
  env.WebEngineRoot = server.Root();
  RunRoad(state, world, WebEngineAlone);
}
BENCHMARK(BM_WebEngineRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
