#include "essay/EssayCheck.h"

#include <algorithm>

#include "account/WaitTickTimer.h"
#include "checking/EngineAnswer.h"
#include "checking/SentenceRecords.h"
#include "essay/EngineHtmUpload.h"
#include "essay/EssayBarView.h"
#include "essay/EssayRecords.h"
#include "essay/EssaySentenceRows.h"
#include "essay/EssaySplitter.h"
#include "essay/EssayText.h"
#include "essay/EssayWindowView.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "startup/RequestBudget.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "startup/WebEngineLocator.h"

namespace vm {
namespace {

const QString kEditWaiting = QStringLiteral("##EDIT##");
const QString kEditBreak = QStringLiteral("#EDIT_BREAK#");
const QString kStop = QStringLiteral("STOP");
const QString kPass = QStringLiteral("PASS");
const QString kErrors = QStringLiteral("ERRS");
const QString kWarning = QStringLiteral("WARN");
// The essay's row could not be written.
const QString kEssayNotStored = QStringLiteral("14031");
// The wait box of a hand-in.
const QString kHandInWait = QStringLiteral("14040");

// A result word of a sentence check. One that arrives while the check waits
// for a correction comes from a check another window started meanwhile, not
// from the learner's Enter.
bool isResultWord(const QString& text) {
  return text == kPass || text == kErrors || text == kWarning || text == kStop;
}

}  // namespace

EssayCheck::EssayCheck(EssayWindowView& window, EssayBarView& bar, EssayCheckSeams seams,
                       EssayCheckTiming timing)
    : window_(window),
      bar_(bar),
      seams_(std::move(seams)),
      timing_(timing),
      engine_(state_, timing.engineTickMs),
      handIn_(timing.tmrWait ? *timing.tmrWait : SyncWaitTimer()),
      serverPause_(timing.tmrWait ? *timing.tmrWait : SyncWaitTimer()) {
  tmrShowDelay_.setInterval(std::max(1, timing_.showDelayTickMs));
  connect(&tmrShowDelay_, &QTimer::timeout, this, &EssayCheck::tmrShowDelay_Timer);
  watch_.setInterval(std::max(1, timing_.watchMs));
  connect(&watch_, &QTimer::timeout, this, &EssayCheck::Watch_Timer);
  connect(&handIn_, &EssayHandIn::Ended, this, &EssayCheck::HandInEnded);
}

void EssayCheck::Queue(void (EssayCheck::*step)()) { QTimer::singleShot(0, this, step); }

QString EssayCheck::Ask(const QString& id, int icon, const QString& buttons,
                        const QString& captionKind, bool centreAfter) {
  window_.Park();
  const QString answer = Prompts().MessageBox(id, icon, buttons, captionKind);
  if (centreAfter) window_.CenterForm();
  return answer;
}

void EssayCheck::StartEssayProcess() {
  // One check at a time: a single check of the main bar holds the engine.
  if (state_.CheckRunning || App().handoff.CheckBusy) return;
  EngineHandoff& handoff = App().handoff;
  handoff.EssayViewFromList = false;
  const QString essay = NormaliseEssayText(window_.EssayText());
  window_.SetEssayText(essay);
  const QString refusal = EssayRefusal(essay);
  if (!refusal.isEmpty()) return Refuse(refusal);
  BeginCheck(essay);
}

void EssayCheck::Refuse(const QString& messageId) {
  Ask(messageId, 1, "OK", "0", false);
  window_.picButtonsResetImage();
  window_.CenterForm();
  window_.FocusEssayInput();
}

void EssayCheck::BeginCheck(const QString& essay) {
  EngineHandoff& handoff = App().handoff;
  // A hand-in still waiting belongs to the essay the window held before.
  reportOwed_ = false;
  handoff.CurrentEssayId = NewRecordId();
  startDate_ = state_.Today();
  if (handoff.CurrentWorkTitle.isEmpty()) {
    handoff.CurrentWorkTitle = FormatDate(startDate_, QString()) + QString::fromUtf8("我的短文");
  }
  // Without its row the check would store sentences of an essay that does
  // not exist and end in an empty report: the text stays for another try.
  if (!InsertEssayRecord({handoff.CurrentEssayId, handoff.CurrentWorkId, handoff.CurrentWorkTitle,
                          essay, startDate_}))
    return Refuse(kEssayNotStored);
  state_.CheckRunning = true;
  state_.BreakRequested = false;
  handoff.EssayOrgText = essay;
  handoff.EssayNewText = essay;
  handoff.EssayWorkText = EssayWorkingText(essay);

  handoff.EssayChecking = true;
  handoff.CheckBusy = true;
  window_.SetEssayText(handoff.EssayWorkText);
  window_.ShowLayout(EssayWindowView::Layout::Checking);
  bar_.SetBarLeft(kParkedLeft);

  // The address of the web engine is renewed once per essay, whichever
  // engine checks it.
  if (FindWebEngine() == WebEngineSearch::Ended) {
    // The program ends; the essay stays unfinished.
    state_.CheckRunning = false;
    handoff.EssayChecking = false;
    handoff.CheckBusy = false;
    emit Finished();
    return;
  }
  engine_.PrepareCheck();
  state_.NewEssaySIdFlag = true;
  Queue(&EssayCheck::BeginRound);
}

void EssayCheck::BeginRound() {
  EngineHandoff& handoff = App().handoff;
  // A break request is not cleared here: one made while a request or a
  // pause of this check waited holds until the check has ended (a new
  // check clears it in BeginCheck).
  handoff.CurrentSentence.clear();
  handoff.EssayPos = std::max(handoff.EssayPos, 1);
  ScanNext();
}

void EssayCheck::ScanNext() {
  EngineHandoff& handoff = App().handoff;
  window_.CenterForm();
  if (state_.BreakRequested) return Close(false);
  const std::optional<EssaySentence> sentence =
      NextEssaySentence(handoff.EssayWorkText, handoff.EssayPos);
  if (!sentence) return Finish();

  handoff.CurrentSentence = sentence->text;
  if (state_.NewEssaySIdFlag) state_.CurrentEssaySId = NewRecordId();
  state_.NewEssaySIdFlag = true;
  handoff.EssayPos = sentence->start;
  state_.EssaySentLen = sentence->length;
  endMark_ = sentence->endMark;
  window_.StyleEssayText(std::max(handoff.EssayPos - 1, 0), state_.EssaySentLen, kUnderCheckColour,
                         true);
  // The learner sees the sentence under check before its request goes out.
  LetEventsRun();
  if (state_.BreakRequested) return Close(false);
  CheckSentence();
}

void EssayCheck::CheckSentence() {
  EngineHandoff& handoff = App().handoff;
  const std::optional<StoredSentence> found = FindStoredSentence(handoff.CurrentSentence);
  if (found) {
    if (!StoreFoundSentence(*found, handoff.CurrentSentence,
                            {handoff.CurrentEssayId, state_.CurrentEssaySId}, startDate_))
      TellSentenceNotStored();
    // Only an engine client keeps a page, for the sentence it has just checked.
    state_.EngineHtmChecksum.clear();
    storedResult_ = found->correct ? kPass : kErrors;
    showDelayTicks_ = 0;
    tmrShowDelay_.start();
    return;
  }
  handoff.EngineResult.clear();
  engine_.PassStringToEngineEssay();
  TakeResult();
}

void EssayCheck::tmrShowDelay_Timer() {
  if (++showDelayTicks_ < kShowDelayTicks) return;
  tmrShowDelay_.stop();
  App().handoff.EngineResult = storedResult_;
  TakeResult();
}

void EssayCheck::TakeResult() {
  const QString result = App().handoff.EngineResult;
  // A break asked for while the sentence was checked (its request, the
  // page upload, the pause of a stored sentence) ends the check now.
  if (result == kStop || state_.BreakRequested) return Close(false);
  if (result == kPass) return Passed();
  if (result != kErrors && result != kWarning) return GoOnAfterSentence();

  window_.Park();
  if (!state_.EngineHtmChecksum.isEmpty() && seams_.BrowserGoNavigate) {
    seams_.BrowserGoNavigate(
        EngineHtmShowAddress(App().env.ServerUrlRoot, state_.EngineHtmChecksum, NewRecordId()), 2);
  }
  if (result == kErrors) {
    Ask("14003", 1, "OK", "0", false);
    return HandOff();
  }
  // A warning the learner does not want to correct is accepted as it stands.
  if (Ask("14021", 2, "YES_NO", "2", false) == QLatin1String("NO")) {
    App().handoff.EngineResult = kPass;
    return Passed();
  }
  HandOff();
}

void EssayCheck::Passed() {
  window_.StyleEssayText(std::max(App().handoff.EssayPos - 1, 0), state_.EssaySentLen,
                         kCheckedColour, false);
  GoOnAfterSentence();
}

void EssayCheck::GoOnAfterSentence() {
  App().handoff.EssayPos = endMark_ + 1;
  Queue(&EssayCheck::ScanNext);
}

void EssayCheck::HandOff() {
  bar_.SetBarLeft(window_.MainBarLeft());
  bar_.ShowInterruptItem(true);
  bar_.ShowCorrection(App().handoff.CurrentSentence);
  App().handoff.EngineResult = kEditWaiting;
  watching_ = Watch::Correction;
  watch_.start();
}

void EssayCheck::Watch_Timer() {
  EngineHandoff& handoff = App().handoff;
  if (watching_ == Watch::Correction) {
    if (handoff.EngineResult == kEditWaiting) return;
    if (isResultWord(handoff.EngineResult)) {
      handoff.EngineResult = kEditWaiting;
      return;
    }
    watch_.stop();
    watching_ = Watch::None;
    return TakeCorrection(handoff.EngineResult);
  }
  if (watching_ == Watch::Upload) {
    if (!App().wait.UploadDone && watchClock_.elapsed() < timing_.uploadWaitLimitMs &&
        !uploadEnd_->Passed())
      return;
    watch_.stop();
    watching_ = Watch::None;
    AfterUpload();
  }
}

void EssayCheck::TakeCorrection(const QString& answer) {
  bar_.ShowInterruptItem(false);
  bar_.SetBarLeft(kParkedLeft);
  if (answer == kEditBreak) {
    state_.BreakRequested = true;
    return Close(false);
  }
  // Nothing typed: the sentence counts as done.
  if (answer.isEmpty()) return GoOnAfterSentence();
  ApplyCorrection(answer);
}

void EssayCheck::ApplyCorrection(const QString& corrected) {
  EngineHandoff& handoff = App().handoff;
  handoff.EssayNewText =
      CorrectEssay(handoff.EssayNewText, handoff.CurrentSentence, NormaliseEssayText(corrected),
                   handoff.EssayPos, state_.EssaySentLen);
  handoff.EssayWorkText = EssayWorkingText(handoff.EssayNewText);
  window_.FocusEssayInput();
  window_.SetEssayText(handoff.EssayWorkText);
  window_.StyleEssayText(0, static_cast<int>(handoff.EssayWorkText.size()), kUncheckedColour,
                         false);
  window_.StyleEssayText(0, std::max(handoff.EssayPos - 1, 0), kCheckedColour, false);
  // The corrected text is checked from where the wrong sentence began, and
  // its first sentence keeps the wrong sentence's id.
  state_.NewEssaySIdFlag = false;
  Queue(&EssayCheck::BeginRound);
}

void EssayCheck::Finish() {
  EngineHandoff& handoff = App().handoff;
  if (!FinishEssayRecord(handoff.CurrentEssayId, handoff.EssayNewText)) return GiveTextBack();
  handoff.EssayFinished = true;
  Ask("14005", 1, "OK", "0", false);
  serverFailures_ = 0;
  uploadEnd_.emplace(App().env.QuietSyncBudgetMs, timing_.clock);
  TestServer();
}

void EssayCheck::TestServer() {
  // A round of the closing upload (its reachability tests, the pauses between
  // them, the upload run and the program's own work) keeps to one deadline on
  // the clock: a server that does not answer in time brings the question at
  // once, and the rows not sent stay new for a later run.
  if (!uploadEnd_->Passed()) {
    const RequestBudget round(*uploadEnd_);
    if (IsServerOnline()) {
      App().wait.UploadDone = false;
      if (seams_.SyncProgress) {
        seams_.SyncProgress(QStringLiteral("UPLOAD"));
      } else {
        App().wait.UploadDone = true;
      }
      watching_ = Watch::Upload;
      watchClock_.start();
      watch_.start();
      return;
    }
  }
  if (++serverFailures_ < kServerTestsPerRound && !uploadEnd_->Passed()) {
    serverPause_.Start(kServerPauseTicks, [this] { TestServer(); });
    return;
  }
  if (Ask("15001", 2, "YES_NO", "3", true) == QLatin1String("YES")) {
    serverFailures_ = 0;
    uploadEnd_.emplace(App().env.QuietSyncBudgetMs, timing_.clock);
    return TestServer();
  }
  AfterUpload();
}

void EssayCheck::AfterUpload() {
  // Also when the upload was given up: the rows stay new for a later run.
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "N");
  Close(true);
}

void EssayCheck::Close(bool finished) {
  EngineHandoff& handoff = App().handoff;
  StopChecking();
  if (!finished) {
    // The corrections made before the break are the learner's work: the
    // report reloads the texts from the row, and "繼續編輯" edits them.
    // Without a correction the row holds the text already.
    if (handoff.EssayNewText != handoff.EssayOrgText &&
        !KeepEssayCorrections(handoff.CurrentEssayId, handoff.EssayNewText))
      return GiveTextBack();
    window_.ShowLayout(EssayWindowView::Layout::Unfinished);
    return ShowReport();
  }
  window_.ShowLayout(EssayWindowView::Layout::Finished);
  handoff.EssayViewFromList = handoff.SelfTopicMode;
  if (handoff.SelfTopicMode) return ShowReport();
  OfferHandIn();
}

void EssayCheck::StopChecking() {
  EngineHandoff& handoff = App().handoff;
  tmrShowDelay_.stop();
  watch_.stop();
  watching_ = Watch::None;
  serverPause_.Cancel();
  bar_.SetBarLeft(kParkedLeft);
  handoff.EssayChecking = false;
  handoff.CheckBusy = false;
  window_.SetEssayText(handoff.EssayNewText);
}

void EssayCheck::GiveTextBack() {
  // The row does not hold the learner's text (a full disk, a database that
  // refuses writes): no success is claimed and no report of a row that
  // lacks it is shown; the text, with its corrections, goes back into the
  // window to be sent again from its beginning.
  StopChecking();
  App().handoff.EssayPos = 1;
  bar_.ClearInput();
  state_.CheckRunning = false;
  window_.ShowLayout(EssayWindowView::Layout::Typing);
  Refuse(kEssayNotStored);
  emit Finished();
}

void EssayCheck::OfferHandIn() {
  const EngineHandoff& handoff = App().handoff;
  // At most one essay of an assignment is handed in; while an earlier
  // hand-in still waits on the server, none is offered.
  if (EssayHandIn::AnyRunning() || HasHandedInEssay(handoff.CurrentWorkId)) return ShowReport();
  if (Ask("14019", 2, "YES_NO", "2", true) != QLatin1String("YES")) return ShowReport();
  // The essay list may have started one while the question was up.
  if (EssayHandIn::AnyRunning()) return ShowReport();
  // The check itself is over: the hand-in may wait on the server for half a
  // minute, with its wait box on screen, while the learner closes the window
  // or goes on with another essay.
  state_.CheckRunning = false;
  reportOwed_ = true;
  Prompts().ProgressMsgBox(kHandInWait, 0, "", "0");
  handIn_.Start(handoff.CurrentEssayId, handoff.CurrentWorkId);
}

void EssayCheck::WindowMovedOn() { reportOwed_ = false; }

void EssayCheck::HandInEnded(bool accepted) {
  Prompts().closeForm();
  const QString id = accepted ? QStringLiteral("14018") : QStringLiteral("14022");
  // The outcome is told either way; the report comes only into a window that
  // still holds the handed-in essay, never over what the learner has there
  // by now.
  if (!reportOwed_) {
    Prompts().MessageBox(id, 1, "OK", "0");
    return;
  }
  reportOwed_ = false;
  Ask(id, 1, "OK", "0", true);
  ShowReport();
}

void EssayCheck::ShowReport() {
  const QString essayId = App().handoff.CurrentEssayId;
  window_.StyleEssayText(0, static_cast<int>(window_.EssayText().size()), kReportColour, false);
  bar_.ClearInput();
  state_.CheckRunning = false;
  window_.ShowEssayResultHtml(essayId, false);
  emit Finished();
}

}  // namespace vm
