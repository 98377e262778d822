// Opening the sentence list with years of records: the real window
// offscreen, from the main bar's menu item (the listing, then the window
// shown) until the window is up with its page loaded. The counter
// all_rows_in_ms is the time until the last row's check box is in the page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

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
      db->Exec(QStringLiteral("UPDATE oksentence SET upload = 'N'"));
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

}  // namespace
