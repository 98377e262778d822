#pragma once
#include <functional>
#include <optional>

#include "startup/RequestBudget.h"

namespace vm {

class MainBarView;

// The orderly end of the program (CloseAppProcdure of the main bar): in the
// desktop edition a warning about a large sentence store and the purge of
// old records that the server already holds; in every edition the upload of
// new rows, the removal of the local engine's temporary files and the fade-out
// that ends the program. There is no cancel.
//
// The quit ends within kQuitLimitMs of its start whatever the server does and
// whatever the program's own work takes: the whole procedure runs against a
// deadline on the clock, and the upload gets only what is left of it before
// the time kept for the fade-out and the end of the windows.
class CloseProcedure {
 public:
  // The upload-only synchronisation run (SyncProgress "UPLOAD"). It sets
  // UploadDone when it has ended, on every path; it may do so before it
  // returns. Without one, the upload counts as done at once.
  using UploadRun = std::function<void()>;

  static constexpr int kSentenceWarningLimit = 5000;
  static constexpr int kKeptDays = 180;
  // The upload wait never holds the quit longer than this, whatever the run
  // does.
  static constexpr int kDefaultUploadWaitLimitMs = 120000;
  // From the start of the procedure to the end of the program.
  static constexpr int kQuitLimitMs = 10000;
  // Kept of it for what comes after the upload: the wait box closing, the
  // bar's fade-out, every window unloaded and the process ending.
  static constexpr int kEndReserveMs = 3000;

  explicit CloseProcedure(MainBarView& view);

  void SetUploadRun(UploadRun run);
  void SetUploadWaitLimitMs(int limitMs) { uploadWaitLimitMs_ = limitMs; }
  // The clock the quit's deadline is kept on (tests).
  void SetClock(SteadyClock clock) { clock_ = std::move(clock); }
  // The deadline of the quit under way, or of the last one (tests).
  const std::optional<Deadline>& QuitDeadline() const { return deadline_; }

  // Runs the close procedure and returns once the fade-out has started.
  // A second call (also while the first waits for the upload) is ignored
  // and answers false.
  bool CloseAppProcdure();

 private:
  void WarnAboutLargeStore();
  void PurgeOldRecords();
  void UploadNewRows();
  void DeleteEngineTemporaryFiles();

  MainBarView& view_;
  UploadRun uploadRun_;
  int uploadWaitLimitMs_ = kDefaultUploadWaitLimitMs;
  SteadyClock clock_ = ProgramClock();
  std::optional<Deadline> deadline_;
  bool closing_ = false;
};

}  // namespace vm
