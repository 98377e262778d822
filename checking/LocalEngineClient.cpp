#include "checking/LocalEngineClient.h"

#include <QFile>
#include <QFileInfo>

#include "checking/CheckSteps.h"
#include "checking/EngineAnswer.h"
#include "checking/EngineCheckCode.h"
#include "checking/EngineFiles.h"
#include "checking/LocalEngineRun.h"
#include "checking/MainBarView.h"
#include "checking/ResultScrambler.h"
#include "checking/SentenceRecords.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {

LocalEngineClient::LocalEngineClient(CheckSteps& steps) : steps_(steps) {}

void LocalEngineClient::PassStringToEngineLocal() {
  const std::optional<QString> sentence = steps_.TakeSentence();
  if (!sentence) return;
  EndRunningEngines(program_);
  if (!steps_.BeginChecking(*sentence)) return steps_.ExchangeFileNotWritten(false);

  const std::optional<qint64> pid = StartLocalEngine(program_, "," + MakeEngineCheckCode());
  if (!pid) {
    steps_.TimeOut(false);
    return;
  }
  LetEventsRun();
  // An answer without a page ("NIL") is one only during an essay check.
  const EngineWaitOutcome outcome =
      WaitForLocalEngine(*pid, steps_.Timer(), App().handoff.EssayChecking);
  if (outcome.end != EngineWaitEnd::Answered) {
    steps_.TimeOut(false);
    return;
  }
  const bool essayChecking = App().handoff.EssayChecking;
  const std::optional<QString> scrambledPage =
      essayChecking ? std::nullopt : TakeResultPage(outcome.resultPage);

  CheckedSentence checked;
  checked.resultCode = ReadExchangeKey("findMistake");
  checked.errorCodeText = ReadExchangeKey("errcode");
  checked.sentence = *sentence;
  if (checked.resultCode != QLatin1String("0"))
    checked.markedSentence = ReadExchangeKey("sentence");
  const bool stored = StoreCheckedSentence(checked);
  steps_.SetResultWord(checked.resultCode);

  // The page is asked for only once the row is stored, and the post returns
  // at once: a slow or failing decode page never holds the learner's row or
  // bar. It is asked for before the pop-up opens, so that the pop-up stays
  // in front of the browser window.
  if (scrambledPage) {
    MainBarView& view = steps_.View();
    PostDecodePage(*scrambledPage, [&view](const QString& url, const QByteArray& body) {
      view.PostInSecondTab(url, body);
    });
  }
  if (!stored) TellSentenceNotStored();

  if (!essayChecking) {
    const QString collocations = CollocationList();
    if (!collocations.isEmpty()) {
      steps_.View().ShowSuggestWindow();
      steps_.View().ShowSuggest("COL", collocations, SuggestListOrigin::LocalEngine);
    }
    steps_.MarkForSyncAndCloseProgress();
  }
  steps_.ColourAndRelease(checked.resultCode);
}

std::optional<QString> LocalEngineClient::TakeResultPage(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QString page = ReadBig5TextFile(path);
  InitBase64Tables();
  const QString scrambled = ScrambleText(page);
  QFile::remove(path);
  return scrambled;
}

QString LocalEngineClient::CollocationList() const {
  const QString list = ReadExchangeKey("col_suggestion");
  if (!HasSuggestions(list)) return QString();
  // A list that names a file is passed on as that file only when it is the
  // engine's own; any other file counts as not there.
  const QFileInfo named(list);
  if (!named.exists()) return list;
  return ResolveEngineFile(App().env.EngineFolder, named.absoluteFilePath()).value_or(QString());
}

}  // namespace vm
