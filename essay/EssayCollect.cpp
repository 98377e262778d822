/*
 * Runs the list of stored essays: it builds the page from the database, then exports, deletes,
 * rechecks or hands in what the learner picks there. Buttons act on the rows checked in the view,
 * while "cmd:" links in the page carry the ids of one essay. The topic and mode of the last
 * ShowEssayCollect are kept, so that the list can be rebuilt after a deletion. Deleting ends in
 * two steps, the second run by tmrMessage_Timer, and CloseSteps uploads what is still marked as
 * unsent.
 */
#include "essay/EssayCollect.h"

#include "essay/EssayLinks.h"
#include "essay/EssayListPage.h"
#include "essay/EssayRecords.h"
#include "essay/EssayTopicRecords.h"
#include "essay/EssayWindowHooks.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"
#include "startup/browser/BrowserCommand.h"

namespace vm {
namespace {

std::unique_ptr<Database> openUserDb() { return Database::Open(App().env.UserDbConnectString); }

}  // namespace

QByteArray BuildEssayExport(const QStringList& essays) {
  QString text;
  // Each essay ends with a blank line and the file with one more line break: "A" and "B" give A,
  // CRLF, CRLF, B, CRLF, CRLF, CRLF. No essays give a single CRLF.
  for (const QString& essay : essays) text += essay + "\r\n\r\n";
  return ToCp950(text + "\r\n");
}

EssayCollect::EssayCollect(EssayCollectView& view, WaitTickTimer& tmrWait, EssayCollectSeams seams)
    : view_(view), seams_(std::move(seams)), handIn_(tmrWait) {}

// handingIn_ is left alone here: HandIn sets it and clears it itself on both ways out.
void EssayCollect::Reset() {
  topicFilter_.clear();
  mode_.clear();
  rowCount_ = 0;
  skippedHandedIn_ = false;
  selectAll_ = invert_ = false;
}

QString EssayCollect::Ask(const QString& id, int icon, const QString& buttons,
                          const QString& captionKind) {
  return Prompts().MessageBox(id, icon, buttons, captionKind);
}

void EssayCollect::ShowEssayCollect(const QString& workId, const QString& mode) {
  mode_ = mode;
  topicFilter_ = workId;
  EssayListPageInput input;
  input.finalExists = !workId.isEmpty() && HasHandedInEssay(workId);
  // The hand-in column needs all three: a topic to hand in to, the "VLQ" edition and mode "Y".
  input.handInColumn = !workId.isEmpty() && App().env.EditionCode == u"VLQ" && mode == u"Y";
  input.serverRoot = App().env.ServerUrlRoot;

  view_.ShowWindow();
  view_.BlankPage();
  if (std::unique_ptr<Database> db = openUserDb()) input.rows = ReadEssayListRows(*db, workId);
  // Kept for picButtons_Click. A database that does not open leaves no rows, so the page is built
  // empty and the buttons then answer 14013.
  rowCount_ = static_cast<int>(input.rows.size());
  const QString page = BuildEssayListPage(input);
  LetEventsRun();
  view_.WritePage(page);
  LetEventsRun();
}

void EssayCollect::picButtons_Click(int index) {
  if (index < 0 || index > 2) return;
  // The empty list is tested first because it also has no checked rows and would otherwise get
  // 14014, the message for a list with nothing checked.
  if (rowCount_ == 0) {
    Ask("14013", 1, "OK");
    return;
  }
  const qsizetype checked = view_.CheckedRows().size();
  if (checked == 0) {
    Ask("14014", 1, "OK");
    return;
  }
  switch (index) {
    case 0:
      GetRecAndOutput();
      break;
    case 1:
      if (Ask("14015", 2, "OK_CANCEL", "2") == u"OK") CleanupSelectedRecord();
      break;
    case 2:
      // Only one essay is checked again at a time.
      if (checked > 1) {
        Ask("16", 0, "OK");
      } else {
        GetRecAndPassEngine();
      }
      break;
  }
}

void EssayCollect::GetRecAndOutput() {
  const QString path = view_.AskExportFileName();
  if (path.isEmpty()) return;
  // The overwrite question comes only for an existing file, and "NO" leaves that file untouched.
  if (FileExists(path) && Ask("12", 2, "YES_NO", "2") == u"NO") return;
  QStringList essays;
  for (const auto& [n, essayId] : view_.CheckedRows())
    essays << view_.RowText(n).value_or(QString());
  // The learner's own file in a folder they chose: readable as any file they save.
  if (!WriteFileAtomic(path, BuildEssayExport(essays), 0644)) {
    Ask("18001", 1, "OK", "1");
    return;
  }
  Ask("18", 0, "OK");
}

void EssayCollect::CleanupSelectedRecord() {
  // Carried over to tmrMessage_Timer, which words the outcome: one handed-in essay among those
  // checked is enough for 14017, even when the others were deleted.
  skippedHandedIn_ = false;
  if (std::unique_ptr<Database> db = openUserDb()) {
    for (const auto& [n, essayId] : view_.CheckedRows()) {
      // A handed-in essay stays: it is the teacher's copy of record.
      if (IsEssayDeletable(*db, essayId)) {
        MarkEssayDeleted(*db, essayId);
      } else {
        skippedHandedIn_ = true;
      }
    }
  }
  // CloseSteps reads this mark and uploads the deletions when the list closes.
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
  view_.StartMessageTimer();
}

void EssayCollect::tmrMessage_Timer() {
  if (App().env.EditionCode == u"VLQ" && App().windows.EssayInputEduOpen) {
    // The chooser is built afresh the next time it opens.
    if (seams_.UnloadEssayInputEdu) seams_.UnloadEssayInputEdu();
    view_.ShowWindow();
  }
  // The same topic and mode as before, so the learner returns to the list they deleted from, now
  // without the deleted rows.
  ShowEssayCollect(topicFilter_, mode_);
  LetEventsRun();
  Ask(skippedHandedIn_ ? "14017" : "17", 0, "OK");
}

void EssayCollect::picSelectAll_Click(int index) {
  if (index == 1) {
    // An inversion also forgets "select all", so the next click on index 0 checks every row
    // instead of unchecking them.
    selectAll_ = false;
    invert_ = true;
    view_.ShowMarkers(selectAll_, invert_);
    view_.ChangeRowBoxes(EssayCollectView::RowBoxChange::InvertAll);
  } else if (index == 0) {
    invert_ = false;
    selectAll_ = !selectAll_;
    view_.ShowMarkers(selectAll_, invert_);
    view_.ChangeRowBoxes(selectAll_ ? EssayCollectView::RowBoxChange::CheckAll
                                    : EssayCollectView::RowBoxChange::UncheckAll);
  }
}

void EssayCollect::GetRecAndPassEngine() {
  const QList<QPair<int, QString>> checked = view_.CheckedRows();
  QString text;
  if (!checked.isEmpty()) {
    // Only the first checked row is used; picButtons_Click has already turned away a larger
    // choice.
    text = view_.RowText(checked.first().first).value_or(QString());
    view_.UncheckRow(checked.first().first);
  }
  if (seams_.CheckInMainBar) seams_.CheckInMainBar(text);
}

void EssayCollect::CloseSteps() {
  const QString needSync = ReadWriteSetFile(App().env.SetupFilePath, "R", "NeedSync");
  // Any answer but "N" uploads, an empty one included, so a doubtful setting costs an extra upload
  // rather than leaving records unsent.
  if (needSync != u"N") RunUploadAndWait(seams_.SyncProgress, UploadCaller::EssayList);
}

void EssayCollect::HandleLink(const QString& url, bool fromTrustedOrigin) {
  // handingIn_ drops every link while HandIn waits, since a second click could otherwise start
  // another hand-in inside the first.
  if (!url.startsWith(QLatin1String("cmd:")) || !fromTrustedOrigin || handingIn_) return;
  view_.picButtonsResetImage();
  const EssayListLink link = ParseEssayListLink(url);
  switch (link.kind) {
    case EssayListLink::Kind::Show:
      // The essay window, when it closes, then does not reopen the chooser.
      App().handoff.EssayViewFromList = true;
      OpenEssayReport(link.essayId, true);
      break;
    case EssayListLink::Kind::Review:
      if (seams_.BrowserGoNavigate) seams_.BrowserGoNavigate(TeacherReviewAddress(link.workId), 2);
      break;
    case EssayListLink::Kind::HandIn:
      HandIn(link.essayId, link.workId);
      break;
    case EssayListLink::Kind::None:
      break;
  }
}

void EssayCollect::HandIn(const QString& essayId, const QString& workId) {
  // A hand-in started elsewhere (the essay check's) is waiting on the
  // server with its wait box up: it is neither posted again nor is its box
  // replaced by a question.
  if (EssayHandIn::AnyRunning()) return;
  if (Ask("14016", 0, "OK_CANCEL") != u"OK") return;
  handingIn_ = true;
  bool pending = false;
  // The answer is copied out so that the database object is gone before the upload starts and
  // waits.
  if (std::unique_ptr<Database> db = openUserDb()) pending = HasNewRecords(*db);
  // The teacher sees the essay on the server: unsent records go first.
  if (pending) RunUploadAndWait(seams_.SyncProgress, UploadCaller::EssayList);

  // The row becomes 'Y' only when the server has accepted the hand-in.
  bool accepted = false;
  bool ended = false;
  // Connected before Start, so an end reported during the call is not missed. The lambda writes to
  // locals of this function, so it must be disconnected before either return.
  const QMetaObject::Connection done =
      QObject::connect(&handIn_, &EssayHandIn::Ended, [&](bool ok) {
        accepted = ok;
        ended = true;
      });
  const bool started = handIn_.Start(essayId, workId);
  if (started) WaitUntil([&] { return ended; });
  QObject::disconnect(done);
  if (!started) {
    // Another window's hand-in began during the upload: its outcome is told.
    handingIn_ = false;
    return;
  }
  Ask(accepted ? "14018" : "14022", 1, "OK");

  // The chooser is unloaded before it is shown again, so it is built anew after the hand-in. The
  // list closes in between, and handingIn_ is cleared before the chooser opens.
  if (seams_.UnloadEssayInputEdu) seams_.UnloadEssayInputEdu();
  view_.UnloadAtOnce();
  handingIn_ = false;
  if (seams_.ShowEssayInputEdu) seams_.ShowEssayInputEdu();
}

}  // namespace vm
