#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "records/CheckedRow.h"

namespace vm {

class RecordsBar;

// What the daily record needs of its window.
class DailyRecordView {
 public:
  virtual ~DailyRecordView() = default;
  // Blanks the browser control and writes the page into it.
  virtual void WritePage(const QString& html) = 0;
  // The ticked day boxes of the page, in table order.
  virtual QList<CheckedRow> CheckedRows() = 0;
  // The short pause of the rebuild, with the progress box up; events run.
  virtual void PauseWhileRebuilding() = 0;
  // Opens the sentence list for the days (record dates joined by "#"),
  // closing a list that is open first, and shows it.
  virtual void OpenSentenceList(const QString& days) = 0;
  // Starts the one-shot 1000 ms timer whose end calls tmrMessage_Timer.
  virtual void StartMessageTimer() = 0;
  virtual RecordsBar& Bar() = 0;
};

// The daily record (frmDiary) without its window: workRec rebuilt, the day
// table newest day first, and its two buttons: list the sentences of the
// ticked days, mark every sentence of the ticked days deleted.
class DailyRecord {
 public:
  explicit DailyRecord(DailyRecordView& view) : view_(view) {}

  // Rebuilds workRec with the main bar parked and progress box 3003 up.
  void RebuildWorkRec();
  // Writes the day table and counts its rows.
  void ShowWorkRec();
  // The ticked days joined by "#", given to the sentence list.
  void ShowSentenceForm();
  // Marks every sentence row of the ticked days deleted.
  void CleanupDiaryRecord();
  int GetCheckCounts();
  // 0 list the sentences, 1 delete; message 19 when no day is ticked.
  void picButtons_Click(int index);
  // The deferred end of a deletion: message 17, then the table rebuilt.
  void tmrMessage_Timer();

  int DayCount() const { return dayCount_; }
  void Reset() { dayCount_ = 0; }

 private:
  // The ticked days, in table order.
  QList<QDate> CheckedDays();

  DailyRecordView& view_;
  int dayCount_ = 0;
};

}  // namespace vm
