#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "essay/EssayHandIn.h"
#include "essay/EssayUploadRun.h"

namespace vm {

class WaitTickTimer;

// What the essay list's logic needs of its window frmEssayCollect.
class EssayCollectView {
 public:
  enum class RowBoxChange { CheckAll, UncheckAll, InvertAll };

  virtual ~EssayCollectView() = default;
  // Shows the window (not modal), loading it when it is not loaded.
  virtual void ShowWindow() = 0;
  // Sends the list's browser control to "about:blank".
  virtual void BlankPage() = 0;
  virtual void WritePage(const QString& html) = 0;
  // The row numbers n whose check box "chk" + n is ticked, in page order,
  // with the box's value (the essayId).
  virtual QList<QPair<int, QString>> CheckedRows() = 0;
  // The value of row n's hidden field "rec" + n (the corrected essay).
  virtual std::optional<QString> RowText(int n) = 0;
  virtual void ChangeRowBoxes(RowBoxChange change) = 0;
  // Unticks row n's box.
  virtual void UncheckRow(int n) = 0;
  // The two markers under the list: 0 "全選", 1 "反選", ticked or not.
  virtual void ShowMarkers(bool selectAll, bool invert) = 0;
  // The save dialog of the export; empty when cancelled.
  virtual QString AskExportFileName() = 0;
  // tmrMessage: OnMessageTimer one second later.
  virtual void StartMessageTimer() = 0;
  virtual void picButtonsResetImage() = 0;
  // Unloads the window at once: no fade-out and no close steps.
  virtual void UnloadAtOnce() = 0;
};

// What the list calls of other windows; the windows' part installs them.
struct EssayCollectSeams {
  std::function<void(const QString& url, int tab)> BrowserGoNavigate;
  // SyncProgress of the synchronisation window; none: the program's run.
  SyncProgressCall SyncProgress;
  std::function<void()> UnloadEssayInputEdu;
  std::function<void()> ShowEssayInputEdu;
  // The main bar checks a text (the hidden button 分析): the text goes into
  // its input box, selected and coloured, and PassStringToEngine runs.
  std::function<void(const QString& text)> CheckInMainBar;
};

// The logic of the essay list: the list of the learner's essays of a topic
// with its export, deletion, the links of its page and the hand-in of an
// essay as the final version of an assignment.
class EssayCollect {
 public:
  // `tmrWait` paces the hand-in's retries (the synchronisation window's
  // wait timer).
  EssayCollect(EssayCollectView& view, WaitTickTimer& tmrWait, EssayCollectSeams seams = {});

  void SetSeams(EssayCollectSeams seams) { seams_ = std::move(seams); }

  // Shows the window with the essays of `workId` (all topics when empty);
  // mode "Y" offers the hand-in in the campus edition, "N" does not.
  void ShowEssayCollect(const QString& workId, const QString& mode);

  // The buttons under the list: 0 export, 1 delete, 2 check again.
  void picButtons_Click(int index);
  // The markers: 0 select all (toggles), 1 invert.
  void picSelectAll_Click(int index);
  // tmrMessage, one second after a deletion.
  void tmrMessage_Timer();
  // The close steps at the end of the fade-out: when NeedSync is not "N",
  // the pending records are uploaded first.
  void CloseSteps();

  // The navigate-before handler of the page: "cmd:show:", "cmd:res:" and
  // "cmd:snd:" links from a page the program wrote; others are ignored.
  // While the list's hand-in runs, further links are ignored; while another
  // window's hand-in runs, a hand-in link is.
  void HandleLink(const QString& url, bool fromTrustedOrigin);

  int RowCount() const { return rowCount_; }
  QString TopicFilter() const { return topicFilter_; }
  QString Mode() const { return mode_; }
  bool HandInRunning() const { return handingIn_; }
  // Forgets the list and the markers, as an unload does.
  void Reset();

 private:
  void GetRecAndOutput();
  void CleanupSelectedRecord();
  void GetRecAndPassEngine();
  void HandIn(const QString& essayId, const QString& workId);
  QString Ask(const QString& id, int icon, const QString& buttons,
              const QString& captionKind = "0");

  EssayCollectView& view_;
  EssayCollectSeams seams_;
  EssayHandIn handIn_;
  QString topicFilter_;
  QString mode_;
  int rowCount_ = 0;
  bool skippedHandedIn_ = false;
  bool selectAll_ = false;
  bool invert_ = false;
  bool handingIn_ = false;
};

// The text of an export: each essay followed by an empty line, and one
// more line end at the end, in the system code page with CR LF.
QByteArray BuildEssayExport(const QStringList& essays);

}  // namespace vm
