#pragma once
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "account/ImportOutcome.h"
#include "account/RecordDownload.h"

namespace vm {

// What a synchronisation run needs of the main bar; the application wires
// it. A part left empty is skipped (no main bar yet, tests).
struct SyncMainBar {
  // Moves the bar off screen (Left -20000 twips) and answers the Left to
  // put back; a run keeps its own, so a run inside another parking (the
  // close procedure) gives the bar back to that parking unchanged.
  std::function<double()> park;
  std::function<void(double left)> putBack;
  std::function<void(bool enabled)> setEnabled;
};

// The synchronisation of the learner's records (oksentence, errsentence,
// essay) with the server account: the never-shown window frmUpload.
class SyncRun {
 public:
  static constexpr int kCompletionDelayMs = 1000;

  SyncRun();

  void SetMainBar(SyncMainBar bar);
  // How long after an import run its completion message waits (tests).
  void SetCompletionDelayMs(int ms);
  // How far a download may go before it gives up (tests).
  void SetDownloadLimits(const DownloadLimits& limits) { downloadLimits_ = limits; }

  // SyncProgress: one run, synchronous. Mode "UPLOAD" uploads only; "NOMSG"
  // (the quiet run of start-up) and the empty text (the import of another
  // account's records, SyncPno naming it) also download the account's copy.
  // The bar is parked and disabled for the whole run and a wait box (3008,
  // 3004) is shown; the quiet run of start-up takes the bar (and shows its
  // boxes) only from the moment rows are to go up or come down, so that a
  // run with nothing to change, or against a server the start found
  // offline, leaves the bar to the learner.
  //  1. Rows pending ('N', 'D') are counted; the reachability test comes
  //     first of all requests, and a server found offline ends the run.
  //     The checksums are compared (CompareSyncChecksum); equal with nothing
  //     pending ends the run, except an import (the checksum is the current
  //     account's and says nothing of the older account's records) and a
  //     full run whose download is due (below).
  //  2. The pending rows are posted (UploadPendingRows: in bounded posts,
  //     each marked only when the server confirms it); a post that fails or
  //     is not confirmed ends the run.
  //  3. The checksums are compared again. In the full modes, when the server
  //     is online and no row is pending any more, the three tables are
  //     replaced by the server's copy (DownloadAllRecords) when the checksums
  //     still differ, when they differed at first and this run's own rows
  //     went up (then the server's newest record is this computer's own and
  //     the checksums match though another computer's rows may be missing
  //     here), when an earlier download of the account was given up
  //     (setup.set key SyncDownloadDue), and always in an import.
  // A comparison that brings no answer (failed, timed out) ends the run
  // there. At its end, on every path, the box closes, the bar comes back and is
  // enabled, and UploadDone becomes true. An import run then shows, once the
  // completion delay has passed, message 50 when records this computer did
  // not hold arrived, 5001 when the download brought nothing new and 1 when
  // there was no download; the bar is enabled again.
  // The requests of a quiet run ("NOMSG", "UPLOAD") together get
  // QuietSyncBudgetMs; once it is spent the run ends as when a request
  // fails, and what was not sent stays pending.
  // A call while a run is under way does nothing: that run's end sets
  // UploadDone.
  void SyncProgress(const QString& mode);

  bool IsRunning() const { return running_; }
  // The completion message of an import run is still to come.
  bool CompletionPending() const { return tmrSyncMessageWait_.isActive(); }

 private:
  void runSteps(const QString& mode);
  void tmrSyncMessageWait_Timer();
  // Parks and disables the bar for the rest of the run (once).
  void takeBar();
  // A wait box of the run, shown while it holds the bar.
  void showBox(const QString& id);

  SyncMainBar bar_;
  bool barTaken_ = false;
  std::optional<double> parkedFrom_;
  QTimer tmrSyncMessageWait_;
  bool running_ = false;
  DownloadLimits downloadLimits_;
  ImportOutcome importOutcome_ = ImportOutcome::Failed;
};

// The program's one synchronisation window.
SyncRun& SyncWindow();

// SyncWindow().SyncProgress(mode), for the callers' seams.
void SyncProgress(const QString& mode);

// SyncWindow().SetMainBar(bar).
void SetSyncMainBar(SyncMainBar bar);

// The upload-only run of the account's own rows before an update puts a new
// database in place: SyncPno becomes UserPno, UploadDone is cleared and
// SyncProgress("UPLOAD") runs to its end. Nothing when a run is under way.
void UploadPendingRecords();

}  // namespace vm
