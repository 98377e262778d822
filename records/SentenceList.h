#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "records/CheckedRow.h"
#include "records/SentenceListPage.h"

namespace vm {

class RecordsBar;

// What the sentence list needs of its window: the browser control's page,
// the layout dialog, the save dialog, the one-shot message timer and the
// main bar.
class SentenceListView {
 public:
  virtual ~SentenceListView() = default;
  // Blanks the browser control and writes the page into it.
  virtual void WritePage(const QString& html) = 0;
  // A long list's page holds its first rows only: from now on, while the
  // window runs, SentenceList::AddNextRows is called until every row is in.
  virtual void StartAddingRows() = 0;
  // Appends table rows to the page when it is still that listing's, without
  // waiting: what the page is asked later comes after them.
  virtual void AddRows(int listing, const QString& rowsHtml) = 0;
  // The ticked check boxes of the page, in list order; nothing when the
  // page did not answer in time.
  virtual std::optional<QList<CheckedRow>> CheckedRows() = 0;
  virtual void SetChecked(int n, bool checked) = 0;
  // Unticks every row and shows the select-all and invert boxes unticked.
  virtual void ClearTicks() = 0;
  // The layout dialog, modal: "1" one paragraph, "2" one sentence per line,
  // empty when cancelled.
  virtual QString AskExportLayout() = 0;
  // The save dialog: the chosen path, empty when cancelled.
  virtual QString AskExportFile() = 0;
  // Starts the one-shot 1000 ms timer whose end calls tmrMessage_Timer.
  virtual void StartMessageTimer() = 0;
  virtual RecordsBar& Bar() = 0;
};

// The sentence list (frmSentences) without its window: the listing of the
// learner's correct single sentences of chosen days, and its three buttons:
// export the ticked sentences, mark them deleted, check one again.
class SentenceList {
 public:
  explicit SentenceList(SentenceListView& view) : view_(view) {}

  // Lists the sentences of the days (record dates joined by "#"; empty for
  // every day) and keeps the day list. The mode is "OKONLY" in every call.
  void ShowDaySentences(const QString& mode, const QString& dates);

  // The number of ticked rows (0 when the page did not answer in time).
  int GetCheckCounts();
  // 0 export, 1 delete, 2 check again; messages 13 (no rows), 14 (none
  // ticked) and 14100 (the page did not answer in time) come first.
  void picButtons_Click(int index);
  // A page command: "cmd:passEngine" (a double-clicked sentence) is button
  // 2; anything else is none of the list's.
  void PageCommand(const QString& url);
  // The deferred end of a deletion: message 17, then the same days again.
  void tmrMessage_Timer();

  void CleanupSelectedRecord();
  void GetRecAndPassEngine();
  void GetRecAndOutput();

  // Reads the next rows of a long list and appends them to its page (the
  // row count grows with them); false when every row is in.
  bool AddNextRows();
  // Every row into the list and on its way into the page, before rows are
  // read or changed.
  void AddAllRows();

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The rows listed, row n at n - 1: what the program listed, whatever the
  // page can answer.
  const QList<ListedSentence>& Rows() const { return rows_; }
  const QString& Dates() const { return dates_; }
  // Back to a fresh window's state (no rows, every day).
  void Reset();

 private:
  // The sentence of a ticked row, as listed; empty for a row the listing
  // does not hold.
  QString sentenceOf(const CheckedRow& row) const;
  // The ticked rows; when the page did not answer in time, nothing, and the
  // learner is told so.
  std::optional<QList<CheckedRow>> checkedRowsOrSay();

  SentenceListView& view_;
  QList<ListedSentence> rows_;
  // A long list is read on after its last row in the page while more may follow.
  bool moreRows_ = false;
  ListedSentence lastRow_;
  int listing_ = 0;
  QString mode_ = QStringLiteral("OKONLY");
  QString dates_;
};

}  // namespace vm
