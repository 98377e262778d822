#include "checking/LocalEngineRun.h"

#include "checking/EngineFiles.h"
#include "checking/EngineWaitTimer.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ProcessExitWatch.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

// How long an engine that was told to end may take to leave the process list
// before the next one starts (it is killed, so this is a formality).
constexpr int kEngineEndLimitMs = 2000;
// Longest pause of one round of the wait once the engine has ended without
// a usable answer; the round ends early when the limit is reached or the
// wait is interrupted.
constexpr int kWaitRoundMs = 100;
// While the engine runs, how often the limit and an interruption are tested;
// the engine's end itself wakes the wait at once.
constexpr int kRunningRoundMs = 10;

}  // namespace

QString ReadExchangeKey(const QString& key) {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

void TellExchangeFileNotWritten() { Prompts().MessageBox("13012", 1, "OK", "1"); }

void EndRunningEngines(const QString& program) {
  if (KillProcessByName(program)) {
    WaitUntil([&program] { return !IsProcessRunning(program); }, kEngineEndLimitMs);
  }
}

std::optional<qint64> StartLocalEngine(const QString& program, const QString& argument) {
  const QString folder = App().env.EngineFolder;
  const QString path = JoinPath(folder, program);
  if (!IsOwnedAndPrivate(folder) || !IsOwnedAndPrivate(path)) return std::nullopt;
  return StartProgram(path, {argument});
}

EngineWaitOutcome WaitForLocalEngine(qint64 pid, EngineWaitTimer& timer, bool nilAnswers,
                                     const std::function<bool()>& interrupted) {
  ProcessExitWatch watch(pid);
  auto ended = [&watch] { return watch.Ended(); };
  auto stopAsked = [&interrupted] { return interrupted && interrupted(); };
  EngineWaitOutcome outcome;
  timer.Start();
  for (;;) {
    if (ended()) {
      const QString named = ReadExchangeKey("htm4chk");
      const std::optional<QString> page = ResolveEngineFile(App().env.EngineFolder, named);
      const bool noPage =
          nilAnswers && named.compare(QLatin1String("NIL"), Qt::CaseInsensitive) == 0;
      if (page || noPage) {
        outcome.end = EngineWaitEnd::Answered;
        outcome.resultPage = page.value_or(QString());
        break;
      }
    }
    if (stopAsked()) break;
    if (timer.TimedOut()) {
      timer.Stop();
      outcome.end = EngineWaitEnd::TimedOut;
      return outcome;
    }
    if (ended())
      WaitUntil([&] { return timer.TimedOut() || stopAsked(); }, kWaitRoundMs);
    else
      watch.WaitForEnd(kRunningRoundMs);
  }
  timer.Stop();
  if (stopAsked()) {
    outcome.end = EngineWaitEnd::Interrupted;
    outcome.resultPage.clear();
  }
  return outcome;
}

}  // namespace vm
