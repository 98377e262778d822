// Opening the sentence list with years of records: the real window
// offscreen, from the main bar's menu item (the listing, then the window
// shown) until the window is up with its page loaded. The counter
// all_rows_in_ms is the time until the last row's check box is in the page.
// BM_SentenceListMemory gives the memory of the whole process tree (the
// program and its browser engine's processes) over five openings and
// closings of the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/ProcessTreeMemory.h"
#include "bench/WindowBenchmarkMain.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmSentences.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ui/browser/BrowserControl.h"
#include "tests/support/LearnerFolders.h"

namespace {

constexpr int kLimitMs = 120000;

// A learner's folders in a private scratch folder whose database holds
// `rows` correct single sentences over about three years of days.
class ListWorld {
 public:
  explicit ListWorld(int rows) {
    vm::ResetAppState();
    ready_ =
        vm::test::PrepareLearnerFolders(dir_.path(), {.setupFile = false, .engineFolder = false});
    vm::SetPromptHost(&prompts_);
    std::unique_ptr<vm::Database> db = vm::Database::Open(vm::App().env.UserDbConnectString);
    ready_ = ready_ && db && db->Transaction([&] {
      for (int i = 0; i < rows; ++i) {
        const QDate day = QDate(2011, 1, 1).addDays(i * 1100 / rows);
        const QString sentence =
            QStringLiteral("On day %1 I wrote sentence number %2 for my teacher.")
                .arg(day.toString(Qt::ISODate))
                .arg(i);
        if (!db->Exec("INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, "
                      "essayId, essaySId, haveHtm) VALUES (?, 'N', ?, ?, 'N', '0', '0', "
                      "'N')",
                      {QStringLiteral("1234%1").arg(i, 7, 10, QLatin1Char('0')),
                       vm::ToStoredText(sentence), day}))
          return false;
      }
      return true;
    });
  }
  ~ListWorld() {
    vm::ReleaseRecordWindows();
    vm::SetPromptHost(nullptr);
  }
  // False, with the benchmark skipped, when the world could not be made.
  bool ReadyOrSkip(benchmark::State& state) const {
    if (!ready_) state.SkipWithError("no learner folders");
    return ready_;
  }
  vm::ScriptedPrompts& Prompts() { return prompts_; }

 private:
  QTemporaryDir dir_;
  vm::ScriptedPrompts prompts_;
  bool ready_ = false;
};

bool lastRowIn(vm::frmSentences& list, int rows) {
  const auto answer = list.webHtml()->RunScriptAndWait(
      QStringLiteral("document.getElementById('chk%1') !== null").arg(rows));
  return answer && answer->toBool();
}

void BM_OpenSentenceList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListWorld world(rows);
  if (!world.ReadyOrSkip(state)) return;
  vm::frmSentences& list = vm::SentencesWindow();
  double allRowsMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    // The menu item's road: list every day, then show the window.
    list.ShowDaySentences(QStringLiteral("OKONLY"), QString());
    list.ShowWindow();
    const double shownMs = clock.nsecsElapsed() / 1e6;
    if (!vm::WaitUntil([&] { return lastRowIn(list, rows); }, kLimitMs)) {
      state.SkipWithError("the rows never came in");
      break;
    }
    allRowsMs += clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(shownMs / 1000);
    state.PauseTiming();
    list.Unload();
    vm::WaitUntil([&] { return list.webHtml()->LocationUrl().toString() == "about:blank"; },
                  kLimitMs);
    state.ResumeTiming();
  }
  state.counters["all_rows_in_ms"] =
      benchmark::Counter(allRowsMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenSentenceList)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Select all, then the delete button answered OK: the time until every
// ticked sentence is marked deleted (the refresh a second later not counted).
void BM_DeleteAllTicked(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListWorld world(rows);
  if (!world.ReadyOrSkip(state)) return;
  vm::frmSentences& list = vm::SentencesWindow();
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::unique_ptr<vm::Database> db = vm::Database::Open(vm::App().env.UserDbConnectString);
      // Sentences the server holds: deleted, they are marked for the next
      // synchronisation (unsent ones would simply go).
      db->Exec(QStringLiteral("UPDATE oksentence SET upload = 'Y'"));
    }
    list.ShowDaySentences(QStringLiteral("OKONLY"), QString());
    list.ShowWindow();
    list.picSelectAll_Click(0);
    if (!list.SelectBoxes().Checked(0)) list.picSelectAll_Click(0);
    world.Prompts().answers = QStringList{QStringLiteral("OK")};
    state.ResumeTiming();
    list.picButtons_Click(1);
    state.PauseTiming();
    std::unique_ptr<vm::Database> db = vm::Database::Open(vm::App().env.UserDbConnectString);
    if (db->FirstField(QStringLiteral("SELECT COUNT(*) FROM oksentence WHERE upload = 'D'"))
            .toInt() != rows) {
      state.SkipWithError("not every row was marked");
      break;
    }
    list.Unload();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAllTicked)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's memory after the list has closed may take a moment to fall:
// the browser engine lets go of a page's memory on its own time. Waits until
// it is back within `goalMb` of `beforeMb`, at most `limitMs`, and answers
// the memory then.
double memoryAfterClosing(double beforeMb, double goalMb, int limitMs) {
  QElapsedTimer sinceRead;
  sinceRead.start();
  double now = vm::bench::OwnProcessTreeResidentMb();
  vm::WaitUntil(
      [&] {
        if (sinceRead.elapsed() < 250) return false;
        sinceRead.restart();
        now = vm::bench::OwnProcessTreeResidentMb();
        return now <= beforeMb + goalMb;
      },
      limitMs);
  return now;
}

// The goal: within 100 MB of the memory before the first opening, after
// every closing.
constexpr double kGoalMb = 100;
constexpr int kSettleLimitMs = 15000;

void BM_SentenceListMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListWorld world(rows);
  if (!world.ReadyOrSkip(state)) return;
  // The program's browser window shows a page before the list ever opens,
  // so the browser engine's processes already run, as they do in the program.
  auto* other = new vm::BrowserControl;
  other->WritePage(QStringLiteral("<html><body><p>The manual.</p></body></html>"));
  const double beforeMb = memoryAfterClosing(0, 0, 3000);
  double openMb = 0;
  double worstAfterMb = 0;
  int cycle = 0;
  vm::frmSentences& list = vm::SentencesWindow();
  for (auto _ : state) {
    list.ShowDaySentences(QStringLiteral("OKONLY"), QString());
    list.ShowWindow();
    if (!vm::WaitUntil([&] { return lastRowIn(list, rows); }, kLimitMs)) {
      state.SkipWithError("the rows never came in");
      break;
    }
    openMb = std::max(openMb, vm::bench::OwnProcessTreeResidentMb());
    list.closeForm();
    vm::WaitUntil([&] { return !list.IsLoaded(); }, kLimitMs);
    const double afterMb = memoryAfterClosing(beforeMb, kGoalMb, kSettleLimitMs);
    worstAfterMb = std::max(worstAfterMb, afterMb);
    state.counters["after_" + std::to_string(++cycle) + "_mb"] = afterMb;
  }
  state.counters["before_mb"] = beforeMb;
  state.counters["open_mb"] = openMb;
  state.counters["worst_after_mb"] = worstAfterMb;
  state.counters["worst_after_minus_before_mb"] = worstAfterMb - beforeMb;
  delete other;
}
BENCHMARK(BM_SentenceListMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
