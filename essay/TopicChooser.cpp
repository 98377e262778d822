/*
 * Builds the chooser's two pages from the server's assignment list and the user database, and acts
 * on the commands their links send back. GetWorkList fills lstWorks_, which decides what
 * GetSelfEssayList leaves out and where StartTopic finds an assignment's title. The chosen topic
 * travels to the essay window through the shared handoff state. Many steps let events run, so a
 * link can arrive while an earlier one is still being handled; deleting_ shuts links out during a
 * deletion.
 */
#include "essay/TopicChooser.h"

#include "essay/AssignmentList.h"
#include "essay/EssayLinks.h"
#include "essay/EssayTopicPages.h"
#include "essay/EssayTopicRecords.h"
#include "essay/EssayUploadRun.h"
#include "essay/EssayWindowHooks.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "startup/browser/BrowserCommand.h"

namespace vm {
namespace {

std::unique_ptr<Database> openUserDb() { return Database::Open(App().env.UserDbConnectString); }

}  // namespace

TopicChooser::TopicChooser(TopicChooserView& view, TopicChooserSeams seams)
    : view_(view), seams_(std::move(seams)) {}

// Leaves deleting_ as it is, so a deletion still waiting for its upload keeps links shut out.
void TopicChooser::Reset() {
  lstWorks_.clear();
  hasOpenAssignment_ = false;
}

void TopicChooser::GetWorkList() {
  view_.BlankPage(TopicPage::Assignments);
  LetEventsRun();
  const QString reply =
      seams_.RequestAssignmentList ? seams_.RequestAssignmentList() : RequestAssignmentList();
  const AssignmentListReply list = ParseAssignmentList(reply);
  App().handoff.WorkListOk = list.ok;

  lstWorks_.clear();
  hasOpenAssignment_ = false;
  // Without a database the assignments are still listed, just with empty figures and no practices.
  std::unique_ptr<Database> db = openUserDb();
  QList<AssignmentTopic> topics;
  for (const Assignment& assignment : list.assignments) {
    lstWorks_ << WorkListEntry(assignment);
    // One assignment not handed in is enough; StartPractice reads this flag when no topic has been
    // chosen.
    if (!assignment.handedIn) hasOpenAssignment_ = true;
    AssignmentTopic topic{assignment, {}, {}};
    if (db) {
      topic.figures = ReadTopicFigures(*db, assignment.workId);
      if (topic.figures.count > 0) topic.practices = ReadPractices(*db, assignment.workId);
    }
    topics << topic;
  }
  view_.WritePage(TopicPage::Assignments, BuildAssignmentsPage(topics, App().env.ServerUrlRoot));
  view_.ShowButtonsAfterBuild();
}

void TopicChooser::GetSelfEssayList() {
  view_.BlankPage(TopicPage::OwnTopics);
  LetEventsRun();
  QList<OwnTopic> topics;
  if (std::unique_ptr<Database> db = openUserDb()) {
    // The filter uses lstWorks_ as it stands now: after Reset it is empty, and no stored topic is
    // left out as an assignment.
    for (const OwnTopicRow& row : ReadOwnTopics(*db, WorkIdsInWorkList(lstWorks_))) {
      OwnTopic topic{row, ReadTopicFigures(*db, row.workId), {}};
      if (topic.figures.count > 0) topic.practices = ReadPractices(*db, row.workId);
      topics << topic;
    }
  }
  const bool campus = App().env.EditionCode == u"VLQ";
  view_.WritePage(TopicPage::OwnTopics,
                  BuildOwnTopicsPage(topics, campus, App().env.ServerUrlRoot));
  view_.ShowButtonsAfterBuild();
}

void TopicChooser::HandleLink(TopicPage page, const QString& url, bool fromTrustedOrigin) {
  // A link that is no command navigates as usual; a command from a page the
  // program did not write is never acted on.
  if (!url.startsWith(QLatin1String("cmd:")) || !fromTrustedOrigin || deleting_) return;
  const TopicLink link = ParseTopicLink(url);
  EngineHandoff& handoff = App().handoff;
  switch (link.kind) {
    case TopicLink::Kind::Tab:
      ShowTab(link.assignmentsTab);
      break;
    case TopicLink::Kind::Wid:
      StartTopic(page, link.argument);
      break;
    case TopicLink::Kind::Res:
      if (seams_.BrowserGoNavigate)
        seams_.BrowserGoNavigate(TeacherReviewAddress(link.argument), 2);
      break;
    case TopicLink::Kind::Col:
      if (seams_.ShowEssayCollect) seams_.ShowEssayCollect(link.argument, "Y");
      break;
    case TopicLink::Kind::Show:
      handoff.EssayViewFromList = true;
      if (page == TopicPage::Assignments) handoff.CurrentEssayId = link.argument;
      OpenEssayReport(link.argument, true);
      break;
    case TopicLink::Kind::Del:
      DeletePractices(page, link.argument);
      break;
    case TopicLink::Kind::None:
      break;
  }
  LetEventsRun();
}

void TopicChooser::ShowTab(bool assignments) {
  view_.ShowPageLayout(assignments ? TopicPage::Assignments : TopicPage::OwnTopics);
  App().handoff.SelfTopicMode = !assignments;
}

// Both branches must settle the title before StartPractice, because the essay window reads id,
// title and mode from the handoff while it loads.
void TopicChooser::StartTopic(TopicPage page, const QString& workId) {
  EngineHandoff& handoff = App().handoff;
  handoff.CurrentWorkId = workId;
  if (page == TopicPage::Assignments) {
    handoff.SelfTopicMode = false;
    if (seams_.BrowserGoNavigate) seams_.BrowserGoNavigate(AssignmentPageAddress(workId), 1);
    bool found = false;
    const QString title = TitleInWorkList(lstWorks_, workId, &found);
    // An id that lstWorks_ does not hold leaves the earlier title standing.
    if (found) handoff.CurrentWorkTitle = title;
  } else {
    std::unique_ptr<Database> db = openUserDb();
    const std::optional<QString> stored = db ? StoredTopicTitle(*db, workId) : std::nullopt;
    // Used when the database cannot be opened as well as when it has no title for this id.
    handoff.CurrentWorkTitle = stored ? *stored : GetEssayTitle(QString());
  }
  StartPractice();
}

void TopicChooser::StartPractice() {
  EngineHandoff& handoff = App().handoff;
  // An open assignment lets the essay window open even with an empty work id. Only when the id is
  // empty and every listed assignment is handed in, or none is listed, does the learner get the
  // message and then the own-topic dialog.
  if (!handoff.CurrentWorkId.isEmpty() || hasOpenAssignment_) {
    // An essay window already at work keeps its practice.
    if (App().windows.EssayActive) return;
    view_.closeForm();
    handoff.EssayResultFresh = false;
    // The old windows go before the new one opens, so that it loads afresh from the handoff values
    // set above.
    UnloadEssayWindowNow();
    if (seams_.UnloadEssayCollect) seams_.UnloadEssayCollect();
    UnloadFirstTextViewNow();
    OpenEssayWindow();
    LetEventsRun();
    return;
  }
  view_.MoveOutOfView();
  Prompts().MessageBox("14007", 1, "OK", "0");
  view_.closeForm();
  if (seams_.ShowOwnTopicDialog) seams_.ShowOwnTopicDialog();
}

void TopicChooser::DeletePractices(TopicPage page, const QString& argument) {
  if (Prompts().MessageBox("15", 2, "YES_NO", "2") != u"YES") return;
  // Set before the first LetEventsRun, since from there on a second click on a delete link could
  // come in.
  deleting_ = true;
  Prompts().ProgressMsgBox("3005", 0, "", "0");
  LetEventsRun();
  // The rows are only marked: the upload run tells the server and then
  // removes them, so nothing unsent is ever lost here.
  if (std::unique_ptr<Database> db = openUserDb()) {
    // Events run after each row so that the progress box stays alive. The database object is
    // released when this block ends, before the upload run starts.
    for (const QString& essayId : DeletedEssayIds(argument)) {
      MarkEssayDeleted(*db, essayId);
      LetEventsRun();
    }
  }
  Prompts().closeForm();
  LetEventsRun();
  RunUploadAndWait(seams_.SyncProgress, UploadCaller::TopicDeletion);
  // Built only after the upload has ended, so the page shows the figures as the run left them. The
  // flag is cleared last because the rebuild lets events run too.
  Rebuild(page);
  deleting_ = false;
}

void TopicChooser::Rebuild(TopicPage page) {
  // Hidden first, so the learner does not see the page go blank and fill again.
  view_.SetPageHidden(page, true);
  LetEventsRun();
  if (page == TopicPage::Assignments) {
    GetWorkList();
  } else {
    GetSelfEssayList();
  }
  LetEventsRun();
  view_.SetPageHidden(page, false);
  LetEventsRun();
}

}  // namespace vm
