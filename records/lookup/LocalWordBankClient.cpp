#include "records/lookup/LocalWordBankClient.h"

#include <QFile>

#include "checking/EngineFiles.h"
#include "checking/EngineWaitTimer.h"
#include "checking/LocalEngineRun.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "records/lookup/CollectItems.h"
#include "records/lookup/WordBankSteps.h"
#include "records/lookup/WordBankView.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

const QString kAnswerKey = QStringLiteral("collocationListHtm");
// Longest pause of one round of the wait; a round ends early when the
// program ends or the limit is reached.
constexpr int kWaitRoundMs = 100;

bool IsSimilarWordsMode(const QString& mode) {
  return mode == QLatin1String("similar") || mode == QLatin1String("similar_2");
}

}  // namespace

LocalWordBankClient::LocalWordBankClient(WordBankSteps& steps) : steps_(steps) {}

void LocalWordBankClient::PassEngineCheckWBankLocal(const QString& query) {
  EndRunningEngines(program_);
  steps_.HideButtons();
  ReadWriteSetFile(App().env.EngineSettingsFile, "W", kAnswerKey, QString());
  RewriteEngineSettings("REWRITE_LINE1");
  steps_.BeginWait("3007");

  // The query is one argument, as typed: no character of it means anything
  // to a shell.
  const std::optional<qint64> pid = StartLocalEngine(program_, query);
  const std::optional<QString> output = pid ? WaitForAnswer(*pid) : std::nullopt;
  if (!output) {
    steps_.NoAnswer();
  } else {
    steps_.ReportUseAndRelease();
    ShowAnswer(*output);
  }
  steps_.Finish();
}

std::optional<QString> LocalWordBankClient::Answer(qint64 pid) const {
  if (!ProcessExitCode(pid)) return std::nullopt;
  const QString named = ReadExchangeKey(kAnswerKey);
  if (named.isEmpty() || named == QLatin1String("0")) return std::nullopt;
  // Only a file of the engine folder is ever read or deleted on the
  // program's word; any other counts as no answer.
  return ResolveEngineFile(App().env.EngineFolder, named);
}

std::optional<QString> LocalWordBankClient::WaitForAnswer(qint64 pid) {
  EngineWaitTimer& timer = steps_.Timer();
  auto ended = [pid] { return ProcessExitCode(pid).has_value(); };
  timer.Start();
  for (;;) {
    // An answer found in the round of the last tick still counts.
    if (const std::optional<QString> output = Answer(pid)) {
      timer.Stop();
      return output;
    }
    if (ReachedTicks(timer, kTickLimit)) return std::nullopt;
    const bool endedBefore = ended();
    WaitUntil([&] { return ReachedTicks(timer, kTickLimit) || (!endedBefore && ended()); },
              kWaitRoundMs);
  }
}

void LocalWordBankClient::ShowAnswer(const QString& outputFile) {
  const std::optional<WordBankFile> answer = ReadWordBankFile(outputFile);
  if (!answer) {
    steps_.NoAnswer();
    return;
  }
  // The output file stays for a word that was not found.
  if (IsNotFoundAnswer(*answer)) {
    steps_.NotFound();
    return;
  }
  const QString mode = App().handoff.WordBankMode;
  if (mode == QLatin1String("collo")) {
    steps_.View().ShowCollocations(answer->items);
  } else if (IsSimilarWordsMode(mode)) {
    steps_.View().ShowSimilarWordsPage(
        BuildSimilarWordsPage(NonBlankItems(answer->items), mode == QLatin1String("similar_2")));
    LetEventsRun();
  } else {
    return;
  }
  QFile::remove(outputFile);
  RewriteEngineSettings("REWRITE_LINE1");
}

}  // namespace vm
