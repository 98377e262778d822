#include "essay/EssayEngineClients.h"

#include <QFile>

#include "checking/EngineCheckCode.h"
#include "checking/LocalEngineRun.h"
#include "checking/ScopedRequestDeadline.h"
#include "checking/SentenceRecords.h"
#include "checking/WebEngineClient.h"
#include "checking/WebEngineExchange.h"
#include "checking/WebEngineReach.h"
#include "essay/EngineHtmUpload.h"
#include "essay/EssayCheckState.h"
#include "essay/EssaySentenceRows.h"
#include "platform/Cp950.h"
#include "platform/HttpClient.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// The inner HTML of a page's body: what the browser control of the window
// gave; the whole text when the page has no body element.
QString bodyOf(const QString& page) {
  const qsizetype open = page.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  if (open < 0) return page;
  const qsizetype start = page.indexOf(QChar('>'), open);
  if (start < 0) return page;
  qsizetype end = page.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
  if (end < start) end = page.size();
  return page.mid(start + 1, end - start - 1);
}

// The web engine's result page, read as Big5; empty when it cannot be had.
QString fetchWebResultPage(const QString& url) {
  const HttpReply reply = HttpClient::Get(url);
  return reply.ok ? bodyOf(FromCp950(reply.body)) : QString();
}

}  // namespace

EssayEngineClients::EssayEngineClients(EssayCheckState& state, int tickMs)
    : state_(state), timer_(tickMs) {}

void EssayEngineClients::PrepareCheck() { state_.EssayCheckCode = MakeEngineCheckCode(); }

void EssayEngineClients::PassStringToEngineEssay() {
  if (state_.EssayCheckCode.isEmpty()) PrepareCheck();
  if (App().env.UseWebEngine) {
    PassStringToEngineEssayWeb();
  } else {
    PassStringToEngineEssayLocal();
  }
}

void EssayEngineClients::PassStringToEngineEssayWeb() {
  const QString sentence = App().handoff.CurrentSentence;
  state_.EngineHtmChecksum.clear();
  bool renewAddress = false;
  std::optional<EngineAnswer> answer;
  timer_.Start();
  for (;;) {
    if (state_.BreakRequested) break;
    const WebRound round = AskWebEngineOnce(sentence, renewAddress, answer);
    if (round == WebRound::ProgramEnding) return Stop();
    if (round == WebRound::Answered || state_.BreakRequested) break;
    if (timer_.TimedOut()) return TimeOut();
    WaitUntil([this] { return timer_.TimedOut() || state_.BreakRequested; },
              WebEngineClient::kRoundPauseMs);
  }
  timer_.Stop();
  if (state_.BreakRequested) return Stop();
  // An answer with a code this client does not know, or without the fields
  // its code needs: nothing to store, and the learner is told as on a
  // time-out.
  if (!answer) return TimeOut();

  bool pageKept = false;
  if (!answer->pagePath.isEmpty()) {
    pageKept = KeepPage(fetchWebResultPage(App().env.WebEngineRoot + answer->pagePath), sentence);
  }
  Finish(*answer, sentence, pageKept);
}

EssayEngineClients::WebRound EssayEngineClients::AskWebEngineOnce(
    const QString& sentence, bool& renewAddress, std::optional<EngineAnswer>& answer) {
  // The essay shows no progress box: no detail line.
  const WebEngineReach reach = ReachWebEngine(timer_, renewAddress);
  if (reach == WebEngineReach::ProgramEnding) return WebRound::ProgramEnding;
  if (reach != WebEngineReach::Reached) return WebRound::NoAnswer;
  // No request may outlast what is left of the wait.
  const std::optional<QString> reply = RequestWithin(
      timer_.RemainingMs(), [&] { return SendWebCheck(sentence, state_.EssayCheckCode); });
  // Any other reply (a failed request too) sends the next rounds to look
  // for the engine's address first.
  if (!reply || !IsWebEngineAnswer(*reply)) {
    renewAddress = true;
    return WebRound::NoAnswer;
  }
  answer = ParseWebEngineAnswer(*reply);
  return WebRound::Answered;
}

void EssayEngineClients::PassStringToEngineEssayLocal() {
  const QString program = state_.EngineProgramName;
  const QString sentence = App().handoff.CurrentSentence;
  EndRunningEngines(program);
  state_.EngineHtmChecksum.clear();
  if (!ResetEngineSettingsFor(sentence)) {
    TellExchangeFileNotWritten();
    return Stop();
  }

  const std::optional<qint64> pid =
      StartLocalEngine(program, App().account.AccountKind + "," + state_.EssayCheckCode);
  if (!pid) return TimeOut();
  LetEventsRun();
  const EngineWaitOutcome outcome =
      WaitForLocalEngine(*pid, timer_, true, [this] { return state_.BreakRequested; });
  if (outcome.end == EngineWaitEnd::TimedOut) return TimeOut();
  if (outcome.end == EngineWaitEnd::Interrupted) return Stop();

  EngineAnswer answer;
  answer.resultCode = ReadExchangeKey("findMistake");
  answer.errorCodeText = ReadExchangeKey("errcode");
  if (answer.resultCode != QLatin1String("0")) answer.markedSentence = ReadExchangeKey("sentence");
  const QString page =
      outcome.resultPage.isEmpty() ? QString() : ReadBig5TextFile(outcome.resultPage);
  if (!outcome.resultPage.isEmpty()) QFile::remove(outcome.resultPage);
  if (!ResultWordOf(answer.resultCode)) return Stop();

  const bool uploaded = KeepPage(page, sentence);
  // An error's page counts as kept when the engine made one.
  const bool pageKept =
      uploaded || (answer.resultCode == QLatin1String("1") && !outcome.resultPage.isEmpty());
  Finish(answer, sentence, pageKept);
}

bool EssayEngineClients::KeepPage(const QString& page, const QString& sentence) {
  if (!PageShowsAProblem(page)) return false;
  state_.EngineHtmChecksum = SendServerHtm(page, sentence);
  return true;
}

void EssayEngineClients::Finish(const EngineAnswer& answer, const QString& sentence,
                                bool pageKept) {
  const EngineHandoff& handoff = App().handoff;
  if (!StoreEssayEngineAnswer(
          {answer.resultCode, sentence, answer.markedSentence, answer.errorCodeText},
          {handoff.CurrentEssayId, state_.CurrentEssaySId},
          EssayPageFlag(answer.resultCode, pageKept), state_.Today()))
    TellSentenceNotStored();
  App().handoff.EngineResult = ResultWordOf(answer.resultCode).value_or(QStringLiteral("STOP"));
}

void EssayEngineClients::TimeOut() {
  timer_.Stop();
  Prompts().MessageBox("39", 1, "OK", "1");
  Stop();
}

void EssayEngineClients::Stop() {
  timer_.Stop();
  App().handoff.EngineResult = QStringLiteral("STOP");
}

}  // namespace vm
