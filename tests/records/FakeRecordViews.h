/*
 * Stands in for the windows of the sentence list and the daily record, so their logic runs without
 * a browser. Pages written by that logic are kept as HTML, and ticked rows are read back out of
 * that HTML, so a test exercises the markup as well. Dialogs answer from preset fields, and the
 * other calls are counted or recorded for the test to compare.
 */
#pragma once
#include <QSet>
#include <QStringList>
#include <optional>

#include "records/DailyRecord.h"
#include "records/SentenceList.h"
#include "tests/records/FakeRecordsBar.h"
#include "tests/records/RecordsFixture.h"

namespace vm::test {

// The page of a list window as the browser holds it: the last page written
// and the boxes the learner ticked on it.
class FakePage {
 public:
  void Write(const QString& html) {
    this->html = html;
    ++writes;
    // Row numbers start over on a new page, so an old tick on row 1 would select a different
    // record.
    ticked.clear();
  }
  // Parses the HTML afresh at each call, so rows appended since the last write are found. Rows
  // come in ascending number, whatever the order of ticking, and a tick without a box is dropped:
  // ticks 9 and 2 on a two-row page give row 2 alone.
  QList<CheckedRow> Checked() const {
    const ReadBackPage page(html);
    QList<CheckedRow> rows;
    for (auto it = page.boxes.begin(); it != page.boxes.end(); ++it)
      if (ticked.contains(it.key())) rows.append({it.key(), it.value()});
    return rows;
  }
  void Tick(std::initializer_list<int> rows) {
    for (int n : rows) ticked.insert(n);
  }

  QString html;
  int writes = 0;
  QSet<int> ticked;
};

class FakeSentenceListView : public SentenceListView {
 public:
  explicit FakeSentenceListView(FakeRecordsBar& bar) : bar_(bar) {}
  void WritePage(const QString& html) override { page.Write(html); }
  void StartAddingRows() override { ++rowFeeds; }
  // Appends behind the stored page without touching ticks or the write count. The unnamed number
  // is ignored, so rows are accepted whatever listing they belong to.
  void AddRows(int, const QString& rowsHtml) override { page.html += rowsHtml; }
  std::optional<QList<CheckedRow>> CheckedRows() override {
    // No answer is distinct from an empty list, which means the page answered and nothing was
    // ticked.
    if (!pageAnswers) return std::nullopt;
    return page.Checked();
  }
  void SetChecked(int n, bool checked) override {
    if (checked)
      page.ticked.insert(n);
    else
      page.ticked.remove(n);
  }
  void ClearTicks() override {
    page.ticked.clear();
    ++tickClears;
  }
  QString AskExportLayout() override {
    ++layoutAsked;
    return layoutAnswer;
  }
  QString AskExportFile() override {
    ++fileAsked;
    return fileAnswer;
  }
  // Nothing fires later; a test calls the timer handler itself when it wants the message.
  void StartMessageTimer() override { ++timers; }
  RecordsBar& Bar() override { return bar_; }

  FakePage page;
  QString layoutAnswer = "2";
  QString fileAnswer;
  int layoutAsked = 0;
  int fileAsked = 0;
  int timers = 0;
  int rowFeeds = 0;
  int tickClears = 0;
  bool pageAnswers = true;  // false: the page answers no read in time

 private:
  FakeRecordsBar& bar_;
};

class FakeDailyRecordView : public DailyRecordView {
 public:
  explicit FakeDailyRecordView(FakeRecordsBar& bar) : bar_(bar) {}
  void WritePage(const QString& html) override { page.Write(html); }
  QList<CheckedRow> CheckedRows() override { return page.Checked(); }
  void PauseWhileRebuilding() override {
    ++pauses;
    // Runs inside the pause, letting a test look at the half-built state. The check is needed
    // because calling an empty std::function throws.
    if (duringPause) duringPause();
  }
  void OpenSentenceList(const QString& days) override { openedDays << days; }
  void StartMessageTimer() override { ++timers; }
  RecordsBar& Bar() override { return bar_; }

  FakePage page;
  int pauses = 0;
  std::function<void()> duringPause;
  QStringList openedDays;
  int timers = 0;

 private:
  // Held by reference, so the bar must outlive the view.
  FakeRecordsBar& bar_;
};

}  // namespace vm::test
