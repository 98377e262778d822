#include "account/SyncRun.h"

#include <memory>

#include "account/ChecksumCompare.h"
#include "account/RecordDownload.h"
#include "account/RecordUpload.h"
#include "account/SyncProgressBox.h"
#include "account/SyncTables.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/DataFolderReset.h"
#include "startup/DatabaseOwner.h"
#include "startup/Prompts.h"
#include "startup/RequestBudget.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

const QString kUploadOnly = QStringLiteral("UPLOAD");
const QString kQuiet = QStringLiteral("NOMSG");

// Rows that have not reached the server; a database that cannot be read
// counts as holding some, so that nothing is wiped on a guess.
bool rowsPending() { return CountPendingRecords(App().env.UserDbConnectString).value_or(1) > 0; }

// A download that was given up (a failed request, a full disk, the program
// ended midway) left the tables as they were, and an equal checksum need not
// mean they are whole: setup.set names the account whose download is due
// from its start until it has been stored, and the next full run downloads
// again whatever the checksum says.
const QString kDownloadDueKey = QStringLiteral("SyncDownloadDue");

bool downloadDue() {
  const QString account = App().account.UserPno;
  return !account.isEmpty() &&
         ReadWriteSetFile(App().env.SetupFilePath, "R", kDownloadDueKey) == account;
}

void setDownloadDue(bool due) {
  ReadWriteSetFile(App().env.SetupFilePath, "W", kDownloadDueKey,
                   due ? App().account.UserPno : QString());
}

}  // namespace

SyncRun::SyncRun() {
  tmrSyncMessageWait_.setSingleShot(true);
  tmrSyncMessageWait_.setInterval(kCompletionDelayMs);
  QObject::connect(&tmrSyncMessageWait_, &QTimer::timeout, [this] { tmrSyncMessageWait_Timer(); });
}

void SyncRun::SetMainBar(SyncMainBar bar) { bar_ = std::move(bar); }

void SyncRun::SetCompletionDelayMs(int ms) { tmrSyncMessageWait_.setInterval(ms); }

void SyncRun::SyncProgress(const QString& mode) {
  if (running_) return;
  running_ = true;
  // The run shows its own wait boxes.
  const SlowRequestNotice ownBoxes{QString()};
  // A quiet run parks the bar: its requests together get a short budget,
  // and what they did not send goes with the next run. An import, which
  // the learner asked for and waits on, has the ordinary limits.
  std::optional<RequestBudget> quietBudget;
  if (!mode.isEmpty()) quietBudget.emplace(App().env.QuietSyncBudgetMs);
  // The quiet run of start-up leaves the bar, which has just come up, to
  // the learner until it has rows to send or to fetch: a start that found
  // its server offline, or one with nothing to change, never takes it.
  barTaken_ = false;
  parkedFrom_.reset();
  if (mode != kQuiet) takeBar();

  runSteps(mode);

  if (barTaken_) {
    Prompts().closeForm();
    LetEventsRun();
  }
  if (parkedFrom_ && bar_.putBack) bar_.putBack(*parkedFrom_);
  if (mode.isEmpty()) tmrSyncMessageWait_.start();
  if (barTaken_ && bar_.setEnabled) bar_.setEnabled(true);
  App().wait.UploadDone = true;
  running_ = false;
}

void SyncRun::takeBar() {
  if (barTaken_) return;
  barTaken_ = true;
  if (bar_.park) parkedFrom_ = bar_.park();
  if (bar_.setEnabled) bar_.setEnabled(false);
}

void SyncRun::showBox(const QString& id) {
  if (barTaken_) ShowSyncBox(id);
}

void SyncRun::runSteps(const QString& mode) {
  const bool importing = mode.isEmpty();
  importOutcome_ = ImportOutcome::Failed;
  // Only the account's own database is ever sent or replaced.
  if (!ClaimDatabaseFor(App().account.UserPno)) return;
  showBox("3008");
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  if (!db) return;
  const bool pending = rowsPending();
  // The reachability test, with its short limit, comes before anything else
  // is asked; a server found offline can take no rows and give none. From
  // then on the first request that brings no answer ends the run (a silent
  // or half-working server would otherwise hold the quit or the start-up
  // for one whole time-out per request). Rows not confirmed stay pending.
  if (!IsServerOnline()) return;
  const ChecksumAnswer first = CompareSyncChecksum(*db);
  if (first == ChecksumAnswer::NoAnswer) return;
  const bool sameAtFirst = first == ChecksumAnswer::Same;
  const bool due = mode != kUploadOnly && downloadDue();
  if (sameAtFirst && !pending && !importing && !due) return;

  // Rows go up or come down from here: the bar is parked meanwhile.
  takeBar();
  showBox("3004");
  App().wait.UploadDone = false;
  const UploadPhaseResult upload = UploadPendingRows(*db);
  if (!upload.complete) return;
  const int uploadedRows = upload.confirmedRows;

  showBox("3008");
  const ChecksumAnswer now = CompareSyncChecksum(*db);
  if (now == ChecksumAnswer::NoAnswer || mode == kUploadOnly) return;
  const bool sameNow = now == ChecksumAnswer::Same;
  // After this run's own rows went up, the server's newest record is this
  // computer's: the checksums match though another computer's rows may not
  // be here. An import always fetches: the checksum is the current account's.
  const bool download = !sameNow || (!sameAtFirst && uploadedRows > 0) || importing || due;
  if (!download || !IsServerOnline()) return;
  // The wipe would lose rows that the server has not confirmed yet: they
  // go with the next run, and the download waits for it.
  if (rowsPending()) return;
  const std::optional<RecordTally> before = importing ? TallyLocalRecords(*db) : std::nullopt;
  setDownloadDue(true);
  const std::optional<int> downloaded = DownloadAllRecords(*db, downloadLimits_);
  if (downloaded) setDownloadDue(false);
  if (!importing || !downloaded) return;
  const std::optional<RecordTally> after = TallyLocalRecords(*db);
  const bool arrived = !before || !after || RecordsNotIn(*before, *after) > 0;
  importOutcome_ = arrived ? ImportOutcome::Imported : ImportOutcome::NothingFound;
}

void SyncRun::tmrSyncMessageWait_Timer() {
  const ImportMessage message = ImportOutcomeMessage(importOutcome_);
  Prompts().MessageBox(message.id, 1, "OK", message.captionKind);
  if (bar_.setEnabled) bar_.setEnabled(true);
}

SyncRun& SyncWindow() {
  // Lives for the whole program, like the window it stands for.
  static SyncRun* const run = new SyncRun;
  return *run;
}

void SyncProgress(const QString& mode) { SyncWindow().SyncProgress(mode); }

void SetSyncMainBar(SyncMainBar bar) { SyncWindow().SetMainBar(std::move(bar)); }

void UploadPendingRecords() {
  if (SyncWindow().IsRunning()) return;
  App().account.SyncPno = App().account.UserPno;
  App().wait.UploadDone = false;
  SyncProgress(kUploadOnly);
}

}  // namespace vm
