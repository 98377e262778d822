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

// The page did not answer within its limit.
const QString kPageNoAnswer = QStringLiteral("14100");

}  // namespace

void SentenceList::ShowDaySentences(const QString& mode, const QString& dates) {
  mode_ = mode;
  dates_ = dates;
  rows_.clear();
  if (std::unique_ptr<Database> db = userDb())
    rows_ = ReadDaySentences(*db, dates, nullptr, kFirstRows);
  moreRows_ = rows_.size() == kFirstRows;
  if (!rows_.isEmpty()) lastRow_ = rows_.last();
  view_.WritePage(BuildSentenceListPage(rows_, ++listing_));
  if (moreRows_) view_.StartAddingRows();
}

bool SentenceList::AddNextRows() {
  if (!moreRows_) return false;
  QList<ListedSentence> rows;
  if (std::unique_ptr<Database> db = userDb())
    rows = ReadDaySentences(*db, dates_, &lastRow_, kRowsPerChunk);
  moreRows_ = rows.size() == kRowsPerChunk;
  if (rows.isEmpty()) return false;
  const int firstNumber = RowCount() + 1;
  rows_ += rows;
  lastRow_ = rows.last();
  view_.AddRows(listing_, SentenceRowsHtml(rows, firstNumber));
  return true;
}

void SentenceList::AddAllRows() {
  while (AddNextRows()) {
  }
}

int SentenceList::GetCheckCounts() {
  AddAllRows();
  return static_cast<int>(view_.CheckedRows().value_or(QList<CheckedRow>()).size());
}

QString SentenceList::sentenceOf(const CheckedRow& row) const {
  if (row.n < 1 || row.n > RowCount()) return QString();
  const ListedSentence& listed = rows_.at(row.n - 1);
  return listed.sid == row.value.trimmed() ? listed.sentence : QString();
}

void SentenceList::picButtons_Click(int index) {
  if (RowCount() == 0) {
    Prompts().MessageBox("13", 1, "OK", "0");
    return;
  }
  AddAllRows();
  const std::optional<QList<CheckedRow>> ticked = checkedRowsOrSay();
  if (!ticked) return;
  const int checked = static_cast<int>(ticked->size());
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
  const std::optional<QList<CheckedRow>> checked = checkedRowsOrSay();
  if (!checked) return;
  QStringList sids;
  for (const CheckedRow& row : *checked) sids << row.value;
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
  const std::optional<QList<CheckedRow>> checked = checkedRowsOrSay();
  if (!checked || checked->isEmpty()) return;
  const CheckedRow& row = checked->first();
  view_.SetChecked(row.n, false);
  RecheckSentence(view_.Bar(), sentenceOf(row));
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
  const std::optional<QList<CheckedRow>> checked = checkedRowsOrSay();
  if (!checked) return;
  QStringList sentences;
  for (const CheckedRow& row : *checked) sentences << sentenceOf(row);
  if (!WriteSentenceExport(path, BuildSentenceExport(sentences, layout))) {
    Prompts().MessageBox("18001", 1, "OK", "1");
    return;
  }
  // The exported rows are done with: left ticked, many of them out of sight,
  // they would go with the learner's next deletion of other rows.
  view_.ClearTicks();
  Prompts().MessageBox("18", 0, "OK", "0");
}

std::optional<QList<CheckedRow>> SentenceList::checkedRowsOrSay() {
  std::optional<QList<CheckedRow>> checked = view_.CheckedRows();
  // A page too busy to answer says nothing of the ticks: the learner is
  // told so, never that no row is ticked.
  if (!checked) Prompts().MessageBox(kPageNoAnswer, 1, "OK", "1");
  return checked;
}

void SentenceList::Reset() {
  rows_.clear();
  moreRows_ = false;
  mode_ = QStringLiteral("OKONLY");
  dates_.clear();
}

}  // namespace vm
