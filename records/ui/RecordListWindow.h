#pragma once
#include <QLabel>
#include <QList>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "records/CheckedRow.h"
#include "records/SelectAllBoxes.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The frame shared by the sentence list and the daily record: a skinned
// window of 462 by 408 pixels with its close picture, the page webHtml whose
// rows carry check boxes "chk" 1 to the row count, the select-all and invert
// boxes under it with their captions, a row of picture buttons and the
// one-shot message timer that defers the refresh after a deletion.
class RecordListWindow : public SkinnedWindow {
  Q_OBJECT
 public:
  // `buttonKeys` name the button pictures, left to right (picButtons 0, 1...).
  RecordListWindow(bool* openFlag, const QString& backgroundName, const QStringList& buttonKeys);
  ~RecordListWindow() override;

  BrowserControl* webHtml() const { return webHtml_; }
  SkinButton* picButtons(int index) const { return picButtons_.at(index); }
  SkinButton* picSelectAll(int index) const { return picSelectAll_[index]; }
  QLabel* lblSelectAll(int index) const { return lblSelectAll_[index]; }
  SkinButton* imgClose() const { return imgClose_; }
  bool MessageTimerRunning() const { return tmrMessage_.isActive(); }
  const SelectAllBoxes& SelectBoxes() const { return selectBoxes_; }

  // picSelectAll_Click: 0 select all (again: none), 1 invert, over rows 1 to
  // the row count.
  void picSelectAll_Click(int index);
  // The button of that index.
  virtual void picButtons_Click(int index) = 0;

 protected:
  // The number of rows of the page shown.
  virtual int ListRowCount() const = 0;
  // The end of the one-shot message timer.
  virtual void tmrMessage_Timer() = 0;

  // Positions, the fade-in and the open flag of a load.
  void LoadFrame();
  // The close picture was used and the window is fading out to its unload.
  bool FadingOut() const { return FadeRunning() && Fade().step() < 0; }
  // Writes a page into webHtml, replacing the one shown.
  void WriteListPage(const QString& html);
  // A list whose page holds its first rows only puts the others in here,
  // before the rows are read or changed.
  virtual void CompleteRows() {}
  // Every row of the list as the program listed it (row n with its box's
  // value), for a list that keeps them; nothing for one that does not.
  virtual std::optional<QList<CheckedRow>> ListedRows() const { return std::nullopt; }
  // The ticked boxes among rows 1 to the row count, in row order; nothing
  // when the page did not answer in time. After 全選, with no box changed
  // by hand since, a list that keeps its rows answers with every row itself:
  // a page busy with years of records may not answer in time.
  std::optional<QList<CheckedRow>> ReadCheckedRows();
  void SetRowChecked(int n, bool checked);
  // Unticks every row and shows both select boxes unticked.
  void ClearRowTicks();
  void StartMessageTimer() { tmrMessage_.start(); }
  // Runs a click of the learner's on the list (a button, a select box, a
  // page command). A click that comes while an earlier one still waits (for
  // a long list's remaining rows, for the page's answer) waits its turn and
  // runs once the earlier one is done, in the order clicked: 全選 then 輸出
  // exports every row, not the ticks of the moment.
  void RunClick(const std::function<void()>& click);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnUnload() override;

 private:
  void ShowSelectBoxes();
  void ChangeRows(SelectAllBoxes::RowChange change);
  void PageCommand(const QString& url);

  BrowserControl* webHtml_;
  QList<SkinButton*> picButtons_;
  std::array<SkinButton*, 2> picSelectAll_{};
  std::array<QLabel*, 2> lblSelectAll_{};
  SkinButton* imgClose_;
  SelectAllBoxes selectBoxes_;
  QTimer tmrMessage_;
  // 全選 ticked every row and no box has changed since.
  bool everyRowTicked_ = false;
  bool clickRunning_ = false;
  QList<std::function<void()>> waitingClicks_;
};

}  // namespace vm
