#include "checking/LocalEngineClient.h"

#include <QFile>
#include <QFileInfo>

#include "checking/CheckSteps.h"
#include "checking/EngineAnswer.h"
#include "checking/EngineCheckCode.h"
#include "checking/EngineFiles.h"
#include "checking/EngineWaitTimer.h"
#include "checking/MainBarView.h"
#include "checking/ResultScrambler.h"
#include "checking/SentenceRecords.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// How long an engine that was told to end may take to leave the process list
// before the next one starts (it is killed, so this is a formality).
constexpr int kEngineEndLimitMs = 2000;
// Longest pause of one round of the wait; the round ends early when the
// engine ends or the limit is reached.
constexpr int kWaitRoundMs = 100;

QString readExchangeKey(const QString& key) {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

}  // namespace

LocalEngineClient::LocalEngineClient(CheckSteps& steps) : steps_(steps) {}

void LocalEngineClient::PassStringToEngineLocal() {
  const std::optional<QString> sentence = steps_.TakeSentence();
  if (!sentence) return;
  if (KillProcessByName(program_)) {
    WaitUntil([this] { return !IsProcessRunning(program_); }, kEngineEndLimitMs);
  }
  steps_.BeginChecking(*sentence);

  qint64 pid = 0;
  if (!StartEngine(MakeEngineCheckCode(), pid)) {
    steps_.TimeOut(false);
    return;
  }
  LetEventsRun();
  if (!WaitForResult(pid)) return;

  const bool essayChecking = App().handoff.EssayChecking;
  if (!essayChecking && !resultPage_.isEmpty()) ShowResultPage();

  CheckedSentence checked;
  checked.resultCode = readExchangeKey("findMistake");
  checked.errorCodeText = readExchangeKey("errcode");
  checked.sentence = *sentence;
  if (checked.resultCode != QLatin1String("0"))
    checked.markedSentence = readExchangeKey("sentence");
  StoreCheckedSentence(checked);
  steps_.SetResultWord(checked.resultCode);

  if (!essayChecking) {
    const QString collocations = CollocationList();
    if (!collocations.isEmpty()) {
      steps_.View().ShowSuggestWindow();
      steps_.View().ShowSuggest("COL", collocations);
    }
    steps_.MarkForSyncAndCloseProgress();
  }
  steps_.ColourAndRelease(checked.resultCode);
}

bool LocalEngineClient::StartEngine(const QString& checkCode, qint64& pid) {
  const QString folder = App().env.EngineFolder;
  const QString program = JoinPath(folder, program_);
  // The engine runs with the learner's rights: only a program that the
  // learner alone can have put there is started.
  if (!IsOwnedAndPrivate(folder) || !IsOwnedAndPrivate(program)) return false;
  const std::optional<qint64> started = StartProgram(program, {"," + checkCode});
  if (!started) return false;
  pid = *started;
  return true;
}

bool LocalEngineClient::WaitForResult(qint64 pid) {
  EngineWaitTimer& timer = steps_.Timer();
  auto ended = [pid] { return ProcessExitCode(pid).has_value(); };
  resultPage_.clear();
  timer.Start();
  for (;;) {
    if (ended()) {
      const QString named = readExchangeKey("htm4chk");
      const std::optional<QString> page = ResolveEngineFile(App().env.EngineFolder, named);
      const bool noPage = App().handoff.EssayChecking &&
                          named.compare(QLatin1String("NIL"), Qt::CaseInsensitive) == 0;
      if (page || noPage) {
        // A result found in the same round as the last tick still counts.
        timer.Stop();
        resultPage_ = page.value_or(QString());
        return true;
      }
    }
    if (timer.TimedOut()) {
      steps_.TimeOut(false);
      return false;
    }
    const bool endedBefore = ended();
    WaitUntil([&] { return timer.TimedOut() || (!endedBefore && ended()); }, kWaitRoundMs);
  }
}

void LocalEngineClient::ShowResultPage() {
  const QString page = ReadBig5TextFile(resultPage_);
  InitBase64Tables();
  const QString scrambled = ScrambleText(page);
  QFile::remove(resultPage_);
  MainBarView& view = steps_.View();
  PostDecodePage(scrambled,
                 [&view](const QString& formPage) { view.SubmitFormPageInSecondTab(formPage); });
}

QString LocalEngineClient::CollocationList() const {
  const QString list = readExchangeKey("col_suggestion");
  if (!HasSuggestions(list)) return QString();
  // A list that names a file is passed on as that file only when it is the
  // engine's own; any other file counts as not there.
  const QFileInfo named(list);
  if (!named.exists()) return list;
  return ResolveEngineFile(App().env.EngineFolder, named.absoluteFilePath()).value_or(QString());
}

}  // namespace vm
