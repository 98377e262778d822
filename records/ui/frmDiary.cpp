/*
 * Puts a window around diary_, which does the record work and calls back here for the page, the
 * ticks, the pause and the sentence list. A load rebuilds the records first and then writes the
 * day table from them. Closing clears DiaryOpen at once, while unloading, which comes later,
 * resets diary_.
 */
#include "records/ui/frmDiary.h"

#include "platform/WaitUntil.h"
#include "records/ui/MainBarRecordsBar.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmSentences.h"
#include "startup/AppState.h"

namespace vm {
namespace {

// The rebuild holds its progress box up this long between its two halves.
constexpr int kRebuildPauseMs = 1000;

}  // namespace

frmDiary::frmDiary()
    : RecordListWindow(&App().windows.DiaryOpen, "diary_background", {"listdays", "delete"}) {
  setObjectName("frmDiary");
  setWindowTitle(QStringLiteral(u"造句日誌"));
  tmrWaitProcess_.setSingleShot(true);
  tmrWaitProcess_.setInterval(kRebuildPauseMs);
  connect(&tmrWaitProcess_, &QTimer::timeout, this, [this] { busy_ = false; });
}

frmDiary::~frmDiary() = default;

void frmDiary::Form_Load() {
  LoadFrame();
  BeginStandardFadeIn();
  diary_.RebuildWorkRec();
  diary_.ShowWorkRec();
}

void frmDiary::ShowWindow() {
  // A record closing on the screen starts afresh rather than vanish later.
  if (FadingOut()) Unload();
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
}

void frmDiary::picButtons_Click(int index) { diary_.picButtons_Click(index); }

void frmDiary::closeForm() {
  RecordListWindow::closeForm();
  App().windows.DiaryOpen = false;
}

void frmDiary::WritePage(const QString& html) { WriteListPage(html); }

QList<CheckedRow> frmDiary::CheckedRows() {
  return ReadCheckedRows().value_or(QList<CheckedRow>());
}

// The wait ends when the single-shot timer clears busy_, so events have to run meanwhile. OnUnload
// stops that timer and therefore clears busy_ itself, or the wait would never end.
void frmDiary::PauseWhileRebuilding() {
  busy_ = true;
  tmrWaitProcess_.start();
  WaitUntil([this] { return !busy_; });
}

void frmDiary::OpenSentenceList(const QString& days) {
  frmSentences& list = SentencesWindow();
  if (App().windows.SentencesOpen) {
    // A list already open is unloaded so that it loads afresh; ShowDaySentences then fills it
    // before it comes on the screen.
    list.Unload();
    App().windows.SentencesOpen = false;
  }
  list.ShowDaySentences(QStringLiteral("OKONLY"), days);
  list.ShowWindow();
}

RecordsBar& frmDiary::Bar() { return RecordWindowsBar(); }

void frmDiary::OnUnload() {
  RecordListWindow::OnUnload();
  tmrWaitProcess_.stop();
  busy_ = false;
  diary_.Reset();
}

}  // namespace vm
