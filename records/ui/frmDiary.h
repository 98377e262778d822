#pragma once
#include <QTimer>

#include "records/DailyRecord.h"
#include "records/ui/RecordListWindow.h"

namespace vm {

// The daily record window "造句日誌": the days on which the learner checked
// single sentences, newest first, with the numbers of checks, correct
// sentences and mistakes, one row with a check box each, and the buttons
// 列出句子 (open the sentence list for the ticked days) and 刪除 (mark every
// sentence of the ticked days deleted). Every load rebuilds workRec. The
// work is window-free (DailyRecord); the window holds the controls.
class frmDiary : public RecordListWindow, public DailyRecordView {
  Q_OBJECT
 public:
  frmDiary();
  ~frmDiary() override;

  // Shows the window modeless; a window not loaded loads first, which
  // rebuilds workRec and writes the day table.
  void ShowWindow();

  void picButtons_Click(int index) override;
  int GetCheckCounts() { return diary_.GetCheckCounts(); }
  // The close picture: the window fades out and unloads; DiaryOpen is
  // cleared at once.
  void closeForm() override;

  DailyRecord& Diary() { return diary_; }

  // DailyRecordView.
  void WritePage(const QString& html) override;
  QList<CheckedRow> CheckedRows() override;
  void PauseWhileRebuilding() override;
  void OpenSentenceList(const QString& days) override;
  void StartMessageTimer() override { RecordListWindow::StartMessageTimer(); }
  RecordsBar& Bar() override;

 protected:
  int ListRowCount() const override { return diary_.DayCount(); }
  void tmrMessage_Timer() override { diary_.tmrMessage_Timer(); }
  void OnUnload() override;

 private:
  void Form_Load();

  DailyRecord diary_{*this};
  // tmrWaitProcess: the one-second pause of the rebuild, and its busy flag.
  QTimer tmrWaitProcess_;
  bool busy_ = false;
};

}  // namespace vm
