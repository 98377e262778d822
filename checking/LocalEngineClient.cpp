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
  steps_.BeginChecking(*sentence);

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
  resultPage_ = outcome.resultPage;

  const bool essayChecking = App().handoff.EssayChecking;
  if (!essayChecking && !resultPage_.isEmpty()) ShowResultPage();

  CheckedSentence checked;
  checked.resultCode = ReadExchangeKey("findMistake");
  checked.errorCodeText = ReadExchangeKey("errcode");
  checked.sentence = *sentence;
  if (checked.resultCode != QLatin1String("0"))
    checked.markedSentence = ReadExchangeKey("sentence");
  StoreCheckedSentence(checked);
  steps_.SetResultWord(checked.resultCode);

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
  const QString list = ReadExchangeKey("col_suggestion");
  if (!HasSuggestions(list)) return QString();
  // A list that names a file is passed on as that file only when it is the
  // engine's own; any other file counts as not there.
  const QFileInfo named(list);
  if (!named.exists()) return list;
  return ResolveEngineFile(App().env.EngineFolder, named.absoluteFilePath()).value_or(QString());
}

}  // namespace vm
