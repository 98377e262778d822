#pragma once
#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "essay/EssayCheckState.h"
#include "essay/EssayEngineClients.h"
#include "essay/EssayHandIn.h"
#include "essay/WaitTickPause.h"
#include "startup/RequestBudget.h"

namespace vm {

class EssayBarView;
class WaitTickTimer;
class EssayWindowView;

// What the check needs of windows that are neither the essay window nor
// the main bar; the application wires them.
struct EssayCheckSeams {
  // BrowserGoNavigate of the browser window.
  std::function<void(const QString& url, int tab)> BrowserGoNavigate;
  // SyncProgress of the synchronisation window; its run sets UploadDone
  // when it has ended (it may do so before it returns). Without one the
  // upload counts as done at once.
  std::function<void(const QString& mode)> SyncProgress;
};

// The timers of the check; tests give short ticks.
struct EssayCheckTiming {
  int engineTickMs = 1000;   // tmrEngineResponse
  int showDelayTickMs = 10;  // tmrShowDelay
  // tmrWait of the synchronisation window; none: SyncWaitTimer().
  WaitTickTimer* tmrWait = nullptr;
  int watchMs = 20;  // how often a correction or upload wait looks
  // An upload run that never reports back holds the check no longer.
  int uploadWaitLimitMs = 120000;
  // The clock the closing upload's deadline is kept on.
  SteadyClock clock = ProgramClock();
};

// The essay check (StartEssayProcess of the essay window): the essay of the
// window's input box is stored as an essay record, divided into sentences
// and checked one after the other. A sentence the learner has stored before
// is taken from the database; any other goes to the essay's engine clients.
// A wrong sentence, or a warning the learner wants to correct, goes to the
// main bar, where the learner types the correction and presses Enter (or
// breaks the check off with the bar's interrupt item); the correction
// replaces the sentence and the check goes on from the same place. At the
// end the record is completed, the new records are uploaded, an assignment
// without a handed-in essay offers the hand-in, and the report is shown.
//
// The check is a small state machine: each step runs from the event loop
// and hands over to the next through the window's timers or a queued call,
// so the windows stay live while the learner corrects a sentence.
class EssayCheck : public QObject {
  Q_OBJECT
 public:
  static constexpr int kParkedLeft = -20000;
  // Pause after a sentence taken from the database, in ticks of tmrShowDelay.
  static constexpr int kShowDelayTicks = 5;
  // Reachability tests of one upload round before the learner is asked (as
  // many as fit in QuietSyncBudgetMs, with the pauses between them).
  static constexpr int kServerTestsPerRound = 11;
  static constexpr int kServerPauseTicks = 3;

  // Colours of the essay text (0xRRGGBB).
  static constexpr quint32 kUnderCheckColour = 0x0000FF;
  static constexpr quint32 kCheckedColour = 0x006400;
  static constexpr quint32 kUncheckedColour = 0x000000;
  static constexpr quint32 kReportColour = 0x323232;

  EssayCheck(EssayWindowView& window, EssayBarView& bar, EssayCheckSeams seams = {},
             EssayCheckTiming timing = {});

  // StartEssayProcess: refuses a text that cannot be checked (its message,
  // nothing stored) or starts the check and returns; the check then runs
  // from the event loop and Finished is emitted once the report is shown
  // (or when the program ends while the web engine is searched for, or when
  // the essay's row cannot be written: then the text is given back to the
  // window with message 14031 and no report). A hand-in ends the check when
  // it starts; its end shows the report, and emits Finished, only while the
  // window still holds the essay (see WindowMovedOn). A call while a check
  // runs does nothing.
  void StartEssayProcess();

  bool CheckRunning() const { return state_.CheckRunning; }
  // The window's interrupt button during a check: the check ends unfinished
  // at its next step (the window also puts "#EDIT_BREAK#" into EngineResult).
  void RequestBreak() { state_.BreakRequested = true; }

  // The window no longer holds the essay of the last check (it was closed,
  // or the text was taken back for editing): a hand-in that ends later
  // tells its outcome but shows no report over what the window holds then.
  void WindowMovedOn();

  EssayCheckState& State() { return state_; }
  EssayEngineClients& Engine() { return engine_; }

 signals:
  void Finished();

 private:
  enum class Watch { None, Correction, Upload };

  void Refuse(const QString& messageId);
  void BeginCheck(const QString& essay);
  void BeginRound();
  void ScanNext();
  void CheckSentence();
  void tmrShowDelay_Timer();
  void TakeResult();
  void Passed();
  void GoOnAfterSentence();
  void HandOff();
  void TakeCorrection(const QString& answer);
  void ApplyCorrection(const QString& corrected);
  void Finish();
  void TestServer();
  void AfterUpload();
  void Close(bool finished);
  // The end of the check's own state: timers, flags, the main bar parked,
  // the window given the text as corrected so far.
  void StopChecking();
  void GiveTextBack();
  void OfferHandIn();
  void HandInEnded(bool accepted);
  void ShowReport();
  void Watch_Timer();
  // A message box with the window parked; the window is centred after it
  // when `centreAfter`. The learner's answer.
  QString Ask(const QString& id, int icon, const QString& buttons, const QString& captionKind,
              bool centreAfter);
  void Queue(void (EssayCheck::*step)());

  EssayWindowView& window_;
  EssayBarView& bar_;
  EssayCheckSeams seams_;
  EssayCheckTiming timing_;
  EssayCheckState state_;
  EssayEngineClients engine_;
  EssayHandIn handIn_;
  WaitTickPause serverPause_;
  QTimer tmrShowDelay_;
  QTimer watch_;
  QElapsedTimer watchClock_;
  Watch watching_ = Watch::None;
  int showDelayTicks_ = 0;
  QString storedResult_;
  int endMark_ = 0;
  int serverFailures_ = 0;
  // A hand-in waits whose end shows the report of the checked essay.
  bool reportOwed_ = false;
  // QuietSyncBudgetMs on the clock from the learner's OK of the finished
  // essay (or of the retry): the round's tests, pauses, upload and the
  // program's own work between them all end by then.
  std::optional<Deadline> uploadEnd_;
  QDate startDate_;
};

}  // namespace vm
