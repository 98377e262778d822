#include "checking/CloseProcedure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "checking/MainBarView.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

bool isDesktopEdition() { return App().env.EditionCode == QLatin1String("VLM"); }

// A count of rows; a statement that fails counts nothing.
qint64 countRows(Database* db, const QString& sql) {
  if (!db) return 0;
  const QVariant count = db->FirstField(sql);
  return count.isValid() ? count.toLongLong() : 0;
}

std::unique_ptr<Database> openUserDb() { return Database::Open(App().env.UserDbConnectString); }

}  // namespace

CloseProcedure::CloseProcedure(MainBarView& view) : view_(view) {}

void CloseProcedure::SetUploadRun(UploadRun run) { uploadRun_ = std::move(run); }

bool CloseProcedure::CloseAppProcdure() {
  if (closing_) return false;
  closing_ = true;
  // The learner's reading of the warning is no part of the quit's time.
  if (isDesktopEdition()) WarnAboutLargeStore();
  deadline_.emplace(kQuitLimitMs, clock_);
  view_.SetEnabled(false);
  if (isDesktopEdition()) PurgeOldRecords();

  view_.Park();
  LetEventsRun();
  Prompts().ProgressMsgBox("3002", 0, "", "0");
  LetEventsRun();
  UploadNewRows();
  Prompts().closeForm();
  view_.Unpark();
  LetEventsRun();

  DeleteEngineTemporaryFiles();
  view_.DoCloseAppEffect();
  return true;
}

void CloseProcedure::WarnAboutLargeStore() {
  std::unique_ptr<Database> db = openUserDb();
  const qint64 correct = countRows(db.get(), "SELECT COUNT(*) FROM oksentence");
  const qint64 wrong = countRows(db.get(), "SELECT COUNT(*) FROM errsentence");
  if (correct > kSentenceWarningLimit || wrong > kSentenceWarningLimit) {
    Prompts().MessageBox("42", 0, "OK", "0");
  }
}

void CloseProcedure::PurgeOldRecords() {
  // Without a server date in this run nothing is old enough to go.
  const QDateTime serverNow =
      QDateTime::fromString(App().env.ServerDateTime, kServerDateTimeFormat);
  if (!serverNow.isValid()) return;
  std::unique_ptr<Database> db = openUserDb();
  if (!db) return;
  const QString cutOff = ToStoredDate(serverNow.date().addDays(-kKeptDays));
  // Rows that have not reached the server yet ('N' new, 'D' deleted by the
  // learner) stay for the next upload; the day records are local only.
  db->Exec("DELETE FROM workRec WHERE sDate < ?", {cutOff});
  db->Exec("DELETE FROM oksentence WHERE sDate < ? AND upload = 'Y'", {cutOff});
  db->Exec("DELETE FROM errsentence WHERE sDate < ? AND upload = 'Y'", {cutOff});
  db->Exec("DELETE FROM essay WHERE sDate < ? AND upload = 'Y'", {cutOff});
}

void CloseProcedure::UploadNewRows() {
  qint64 pending = 0;
  {
    std::unique_ptr<Database> db = openUserDb();
    pending += countRows(db.get(), "SELECT COUNT(*) FROM oksentence WHERE upload = 'N'");
    pending += countRows(db.get(), "SELECT COUNT(*) FROM errsentence WHERE upload = 'N'");
    pending += countRows(db.get(), "SELECT COUNT(*) FROM essay WHERE upload = 'N'");
  }
  if (pending == 0) return;
  // Every request of the run waits no longer than what is left of the quit's
  // time before its end; the time its own work takes is spent from it too.
  const Deadline uploadEnd(deadline_->RemainingBeforeMs(kEndReserveMs), clock_);
  // Nothing left (the program's own work before took it all): the rows go
  // with the next run.
  if (uploadEnd.Passed()) return;
  App().account.SyncPno = App().account.UserPno;
  App().wait.UploadDone = false;
  {
    const RequestBudget withinTheQuit(uploadEnd);
    if (uploadRun_) {
      uploadRun_();
    } else {
      App().wait.UploadDone = true;
    }
  }
  // A run that never reports back leaves NeedSync as it was: its rows are
  // still to be sent next time.
  const qint64 waitMs = std::min<qint64>(uploadWaitLimitMs_, uploadEnd.RemainingMs());
  if (WaitUntil([] { return App().wait.UploadDone; }, static_cast<int>(waitMs))) {
    ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "N");
  }
}

void CloseProcedure::DeleteEngineTemporaryFiles() {
  const QDir folder(App().env.EngineFolder);
  if (App().env.EngineFolder.isEmpty() || !folder.exists()) return;
  // The engines name their work files "tmp" and anything after it, with or
  // without an extension, in any case ("TMP1.HTM", "tmpnodot").
  const QStringList names = folder.entryList({"tmp*"}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) QFile::remove(folder.filePath(name));
  QFile::remove(folder.filePath("chkresult.txt"));
}

}  // namespace vm
