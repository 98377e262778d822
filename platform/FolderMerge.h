#pragma once
#include <QString>
#include <vector>

namespace vm {

// The journal of a change of the program folder, kept inside that folder
// while the change runs (see FolderMerge::Journal::Written).
inline const QString kFolderJournalName = QStringLiteral(".update-journal");

// A test-only environment variable: "N" ends the process with _exit right
// after step N of a journalled change (step 0: staged and backup folder made;
// 1: journal written; then one step per move; then staging removed, backup
// removed, journal removed); "N:stop" stops the process there instead
// (SIGSTOP) so that a test can kill it from outside.
inline constexpr const char* kFolderCrashPointVariable = "VELMORA_INSTALL_CRASH_AFTER_STEP";
inline constexpr int kFolderCrashExitCode = 86;

// What the completion of a journal found in a folder did.
enum class JournalOutcome {
  NoJournal,
  Forward,   // every staged file was there: the change was carried to its end
  Backward,  // the change was undone from the backup folder
  Failed,    // neither way could finish; the journal stays for the next start
  Unusable,  // a journal that cannot be read or could lead outside the folder
             // (a link, another user's file or folder): nothing was touched
};

// Changes a folder all or nothing. The change is first planned (files taken
// away, empty folders removed, a staged folder moved in), then run as one
// list of renames on one file system: what a step replaces or takes away
// waits in a private backup folder (made from `backupPattern`, a path ending
// in "XXXXXX" inside the target), and a failing step undoes every earlier
// one, so the target is exactly as it was. A file that is replaced changes
// in one step (the old one is linked into the backup folder first, or copied
// there where the link is refused, then the new one renamed over it), so its
// name never stands empty. Every step
// reaches its entries from the folders' descriptors without following a
// link.
//
// With `Journal::Written`, the list of moves and the names of the staging
// and backup folders (both directly inside the target) are written to
// kFolderJournalName in the target and flushed before the first rename, and
// removed only after the last rename and the removal of the staging and
// backup folders. A process killed at any moment in between leaves enough
// for CompleteJournal, at the next start, to carry the change to its end or
// undo it.
class FolderMerge {
 public:
  enum class Journal { InMemory, Written };

  FolderMerge(QString target, QString backupPattern, Journal journal = Journal::InMemory);
  FolderMerge(const FolderMerge&) = delete;
  FolderMerge& operator=(const FolderMerge&) = delete;

  // Plans taking away the file or link at `relative` (inside the target);
  // false when there is none.
  bool PlanTakeAway(const QString& relative);
  // Plans removing the folder at `relative` when, after what is already
  // planned, it is a real folder and empty.
  bool PlanRemoveEmptyFolder(const QString& relative);
  // Plans moving every entry of `staged` to the same place in the target: a
  // folder that the target lacks moves whole, one that it has is merged into,
  // and a file or link replaces what stands at its place. A folder where a
  // file goes, or a file or link where a folder goes, refuses the whole plan
  // (false, nothing planned is run).
  bool PlanMoveIn(const QString& staged);

  // Runs the plan; then the staged folder and the backup are removed. False,
  // with the target as it was, when a step fails or the plan was refused.
  bool Run();

  QString Error() const { return error_; }
  // The system error of the step that failed (ENOSPC, EACCES...), 0 when
  // none is known; and the entry (inside the target) that step was moving,
  // empty when it failed before the first move.
  int ErrorNumber() const { return errorNumber_; }
  QString FailedEntry() const { return failedEntry_; }
  // True when a failed run could not undo every step: its journal stays, and
  // the staging and backup folders are left for the next start.
  bool Unfinished() const { return unfinished_; }

  // At a start: completes a journal left in `target` by a killed change,
  // forward when every staged file not yet moved is still there, else
  // backward from the backup folder; then the staging folder, the backup
  // folder and the journal are removed. The journal is used only when it is
  // a regular file of the user (not a link), its staging and backup folders
  // are missing or real folders of the user directly inside `target`, and no
  // step's way passes through a link; else it is Unusable and nothing is
  // touched. `why` receives the reason of an Unusable or Failed outcome.
  static JournalOutcome CompleteJournal(const QString& target, QString* why = nullptr);

  // The current journal, held in memory while a change runs.
  enum class StepKind { TakenAway, MovedIn, RemovedFolder, Replaced };
  struct Step {
    StepKind kind;
    QString relative;   // the path inside the target
    unsigned mode = 0;  // a removed folder's permission bits
  };
  struct Moves {
    QString target;
    QString staging;  // names directly inside the target when written
    QString backup;
    std::vector<Step> steps;
    size_t done = 0;  // steps carried out, always the first ones of the list
  };

 private:
  bool planFolder(const QString& staged, const QString& relative);
  bool isPlannedGone(const QString& relative) const;
  bool refuse(const QString& error);

  Moves moves_;
  QString backupPattern_;
  Journal journal_;
  bool refused_ = false;
  bool unfinished_ = false;
  std::vector<QString> gone_;  // what the plan takes away or removes
  QString error_;
  int errorNumber_ = 0;
  QString failedEntry_;
};

}  // namespace vm
