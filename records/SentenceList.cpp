#include "records/SentenceList.h"

#include <QStringList>
#include <algorithm>
#include <memory>

#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "records/RecordMarks.h"
#include "records/SentenceExport.h"
#include "records/SentenceRecheck.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {
namespace {

std::unique_ptr<Database> userDb() { return Database::Open(App().env.UserDbConnectString); }

// The rows a page holds when it is written: many more than the window
// shows, so that the learner sees a full list at once. The others are read
// and added a chunk at a time, so that years of records open as fast as a
// few days.
constexpr int kFirstRows = 200;
constexpr int kRowsPerChunk = 2000;

}  // namespace

void SentenceList::ShowDaySentences(const QString& mode, const QString& dates) {
  mode_ = mode;
  dates_ = dates;
  QList<ListedSentence> rows;
  if (std::unique_ptr<Database> db = userDb())
    rows = ReadDaySentences(*db, dates, nullptr, kFirstRows);
  rowCount_ = static_cast<int>(rows.size());
  moreRows_ = rowCount_ == kFirstRows;
  if (!rows.isEmpty()) lastRow_ = rows.last();
  view_.WritePage(BuildSentenceListPage(rows, ++listing_));
  if (moreRows_) view_.StartAddingRows();
}

bool SentenceList::AddNextRows(bool wait) {
  if (!moreRows_) return false;
  QList<ListedSentence> rows;
  if (std::unique_ptr<Database> db = userDb())
    rows = ReadDaySentences(*db, dates_, &lastRow_, kRowsPerChunk);
  moreRows_ = rows.size() == kRowsPerChunk;
  if (rows.isEmpty()) return false;
  // Counted before the page is asked: the window's events run while it waits.
  const int firstNumber = rowCount_ + 1;
  rowCount_ += static_cast<int>(rows.size());
  lastRow_ = rows.last();
  view_.AddRows(listing_, SentenceRowsHtml(rows, firstNumber), wait);
  return true;
}

void SentenceList::AddAllRows() {
  while (AddNextRows(true)) {
  }
}

int SentenceList::GetCheckCounts() {
  AddAllRows();
  return static_cast<int>(view_.CheckedRows().size());
}

void SentenceList::picButtons_Click(int index) {
  if (rowCount_ == 0) {
    Prompts().MessageBox("13", 1, "OK", "0");
    return;
  }
  const int checked = GetCheckCounts();
  if (checked == 0) {
    Prompts().MessageBox("14", 1, "OK", "0");
    return;
  }
  switch (index) {
    case 0:
      GetRecAndOutput();
      break;
    case 1:
      App().wait.MessageDetailText = DeleteCountDetail(checked);
      if (Prompts().MessageBox("15", 2, "OK_CANCEL", "2") == QLatin1String("OK")) {
        CleanupSelectedRecord();
        view_.StartMessageTimer();
      }
      break;
    case 2:
      if (checked > 1) {
        Prompts().MessageBox("16", 0, "OK", "0");
      } else {
        GetRecAndPassEngine();
      }
      break;
    default:
      break;
  }
}

void SentenceList::PageCommand(const QString& url) {
  if (url == QLatin1String(kPassEngineCommand)) picButtons_Click(2);
}

void SentenceList::tmrMessage_Timer() {
  Prompts().MessageBox("17", 0, "OK", "0");
  ShowDaySentences(mode_, dates_);
}

void SentenceList::CleanupSelectedRecord() {
  AddAllRows();
  QStringList sids;
  for (const CheckedRow& row : view_.CheckedRows()) sids << row.value;
  // Years of records can take a moment: the learner sees the wait box.
  Prompts().ProgressMsgBox("3005", 0, "", "0");
  LetEventsRun();
  if (std::unique_ptr<Database> db = userDb()) MarkSentencesDeleted(*db, sids);
  Prompts().closeForm();
}

void SentenceList::GetRecAndPassEngine() {
  // A refused re-check keeps the row ticked.
  if (App().handoff.CheckBusy) return;
  AddAllRows();
  const QList<CheckedRow> checked = view_.CheckedRows();
  if (checked.isEmpty()) return;
  const int n = checked.first().n;
  const QString sentence = view_.SentenceFields().value(n);
  view_.SetChecked(n, false);
  RecheckSentence(view_.Bar(), sentence);
}

void SentenceList::GetRecAndOutput() {
  const QString answer = view_.AskExportLayout();
  if (answer.isEmpty()) return;
  const ExportLayout layout = ExportLayoutOf(answer);
  // From here on a failure ends the export quietly.
  const QString path = view_.AskExportFile();
  if (path.isEmpty()) return;
  if (FileExists(path) && Prompts().MessageBox("12", 2, "YES_NO", "2") == QLatin1String("NO"))
    return;
  AddAllRows();
  const QHash<int, QString> fields = view_.SentenceFields();
  QStringList sentences;
  for (const CheckedRow& row : view_.CheckedRows()) sentences << fields.value(row.n);
  if (!WriteSentenceExport(path, BuildSentenceExport(sentences, layout))) {
    Prompts().MessageBox("18001", 1, "OK", "1");
    return;
  }
  // The exported rows are done with: left ticked, many of them out of sight,
  // they would go with the learner's next deletion of other rows.
  view_.ClearTicks();
  Prompts().MessageBox("18", 0, "OK", "0");
}

void SentenceList::Reset() {
  rowCount_ = 0;
  moreRows_ = false;
  mode_ = QStringLiteral("OKONLY");
  dates_.clear();
}

}  // namespace vm
