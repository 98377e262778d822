#pragma once
#include <QFileDialog>
#include <QString>
#include <QTimer>

#include "records/SentenceList.h"
#include "records/ui/RecordListWindow.h"

namespace vm {

// The sentence list window "我的造句": the learner's correct single sentences
// of chosen days, one row with a check box each, and the buttons 輸出 (export
// the ticked sentences to a text file), 刪除 (mark them deleted) and 分析
// (check the ticked one again in the main bar without storing it). A
// double-click on a sentence checks it again. The listing and the buttons'
// work are window-free (SentenceList); the window holds the controls.
class frmSentences : public RecordListWindow, public SentenceListView {
  Q_OBJECT
 public:
  frmSentences();
  ~frmSentences() override;

  // Lists the sentences of the days (record dates joined by "#", empty for
  // every day), loading the window first when it is not loaded. It does not
  // show the window.
  void ShowDaySentences(const QString& mode, const QString& dates);
  // Shows the window modeless, loading it when needed.
  void ShowWindow();

  void picButtons_Click(int index) override;
  int GetCheckCounts() { return list_.GetCheckCounts(); }
  // The close picture: the window fades out and unloads; SentencesOpen is
  // cleared at once.
  void closeForm() override;

  SentenceList& List() { return list_; }
  // Whether rows of a long list are still on their way into the page: the
  // window reads more, or the page has not yet taken (or, for a listing
  // replaced meanwhile, refused) rows handed to it.
  bool AddingRows() const { return rowFeeder_.isActive() || rowsOnTheWay_ > 0; }
  QFileDialog* dlgFile() const { return dlgFile_; }

  // SentenceListView.
  void WritePage(const QString& html) override;
  void StartAddingRows() override { rowFeeder_.start(); }
  void AddRows(int listing, const QString& rowsHtml) override;
  std::optional<QList<CheckedRow>> CheckedRows() override;
  void SetChecked(int n, bool checked) override;
  void ClearTicks() override;
  QString AskExportLayout() override;
  QString AskExportFile() override;
  void StartMessageTimer() override { RecordListWindow::StartMessageTimer(); }
  RecordsBar& Bar() override;

 protected:
  int ListRowCount() const override { return list_.RowCount(); }
  void CompleteRows() override { list_.AddAllRows(); }
  std::optional<QList<CheckedRow>> ListedRows() const override;
  void tmrMessage_Timer() override { list_.tmrMessage_Timer(); }
  void OnUnload() override;

 private:
  void Form_Load();

  SentenceList list_{*this};
  QFileDialog* dlgFile_;
  // Adds a long list's later rows a chunk at a time while the window runs.
  QTimer rowFeeder_;
  // Rows handed to the page in place (page pageNumber_) and not yet taken.
  int rowsOnTheWay_ = 0;
  int pageNumber_ = 0;
};

}  // namespace vm
