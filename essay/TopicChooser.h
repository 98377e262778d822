#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace vm {

// The two pages of the chooser.
enum class TopicPage { Assignments = 1, OwnTopics = 2 };

// What the topic chooser's logic needs of its window frmEssayInputEdu.
class TopicChooserView {
 public:
  virtual ~TopicChooserView() = default;
  // Sends the page's browser control to "about:blank".
  virtual void BlankPage(TopicPage page) = 0;
  // Writes a built page into the page's browser control.
  virtual void WritePage(TopicPage page, const QString& html) = 0;
  // After every page build: buttons 0 and 1 hidden, the new-topic button shown.
  virtual void ShowButtonsAfterBuild() = 0;
  // Puts the page in view (Left 90) and the other out of view (Left
  // 20000); the new-topic button shows with the own topics, the hint with
  // the assignments.
  virtual void ShowPageLayout(TopicPage page) = 0;
  // Hides or shows the page's browser control while it is rebuilt.
  virtual void SetPageHidden(TopicPage page, bool hidden) = 0;
  // Moves the window out of view (Left 20000) and shows it.
  virtual void MoveOutOfView() = 0;
  virtual void closeForm() = 0;
  virtual void picButtonsResetImage() = 0;
};

// What the chooser calls of other windows; the windows' part installs them.
struct TopicChooserSeams {
  std::function<void(const QString& url, int tab)> BrowserGoNavigate;
  // The essay list with the essays of a topic (ShowEssayCollect).
  std::function<void(const QString& workId, const QString& mode)> ShowEssayCollect;
  // Unloads the essay list at once.
  std::function<void()> UnloadEssayCollect;
  // Shows the own-topic dialog.
  std::function<void()> ShowOwnTopicDialog;
  // SyncProgress of the synchronisation window; none: the program's run.
  std::function<void(const QString& mode)> SyncProgress;
  // The assignment list request; none: RequestAssignmentList.
  std::function<QString()> RequestAssignmentList;
};

// The logic of the topic chooser: it builds the two pages (GetWorkList,
// GetSelfEssayList), keeps the assignment entries (lstWorks) and whether an
// assignment is open, handles the pages' "cmd:" links and starts a
// practice (picButtons_Click with index 0).
class TopicChooser {
 public:
  TopicChooser(TopicChooserView& view, TopicChooserSeams seams = {});

  void SetSeams(TopicChooserSeams seams) { seams_ = std::move(seams); }
  const TopicChooserSeams& Seams() const { return seams_; }

  // The assignment list of the server (campus edition): lstWorks refilled,
  // WorkListOk and HasOpenAssignment set, the assignments page written.
  void GetWorkList();
  // The own-topics page: the stored topics that lstWorks does not list.
  void GetSelfEssayList();

  // The navigate-before handler of either page: a "cmd:" link is handled
  // when it comes from a page the program wrote (or a configured server's),
  // any other is ignored. While a deletion waits, further links are ignored.
  void HandleLink(TopicPage page, const QString& url, bool fromTrustedOrigin);

  // The start operation (picButtons_Click with index 0).
  void StartPractice();

  const QList<QString>& lstWorks() const { return lstWorks_; }
  bool HasOpenAssignment() const { return hasOpenAssignment_; }
  bool DeletionRunning() const { return deleting_; }
  // Forgets the lists, as an unload does.
  void Reset();

 private:
  void ShowTab(bool assignments);
  void StartTopic(TopicPage page, const QString& workId);
  void DeletePractices(TopicPage page, const QString& argument);
  void Rebuild(TopicPage page);

  TopicChooserView& view_;
  TopicChooserSeams seams_;
  QList<QString> lstWorks_;
  bool hasOpenAssignment_ = false;
  bool deleting_ = false;
};

}  // namespace vm
