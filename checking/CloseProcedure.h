#pragma once
#include <functional>

namespace vm {

class MainBarView;

// The orderly end of the program (CloseAppProcdure of the main bar): in the
// desktop edition a warning about a large sentence store and the purge of
// old records that the server already holds; in every edition the upload of
// new rows, the removal of the local engine's temporary files and the fade-out
// that ends the program. There is no cancel.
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

  explicit CloseProcedure(MainBarView& view);

  void SetUploadRun(UploadRun run);
  void SetUploadWaitLimitMs(int limitMs) { uploadWaitLimitMs_ = limitMs; }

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
  bool closing_ = false;
};

}  // namespace vm
