// The topic chooser and the own-topic dialog as the learner uses them,
// offscreen, with their pages in real browser controls.
#include <gtest/gtest.h>

#include "essay/EssayWindowHooks.h"
#include "essay/ui/EssayTopicsWindows.h"
#include "essay/ui/frmEssayInputEdu.h"
#include "essay/ui/frmEssayInputForm.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/essaytopics/TopicsFixture.h"
#include "tests/support/AtTheEnd.h"

namespace vm::test {
namespace {

// The longest a WaitUntil may take, in milliseconds, before its expectation fails.
constexpr int kLimitMs = 20000;

// The bool exists only so that the registration runs during static initialisation, before any
// test. The topics windows are released ahead of the browser window.
const bool kReleaseWindows = AtTheEnd([] {
  ReleaseEssayTopicsWindows();
  ReleaseBrowserWindow();
});

// Replaces the two ways out of the dialog with counters, so a test can tell whether it led to the
// essay window or back to the chooser without opening either.
class TopicWindowsTest : public TopicsTest {
 protected:
  // The base goes first because it resets the application state; the hooks are laid over that
  // fresh state.
  void SetUp() override {
    TopicsTest::SetUp();
    EssayWindowHooks hooks;
    hooks.ShowEssayWindow = [this] { essayWindowsShown++; };
    SetEssayWindowHooks(hooks);
    EssayInputFormWindow().SetShowChooser([this] { chooserShown++; });
  }
  // The windows are unloaded while the server and the application state still stand, and the hooks
  // are emptied because their lambda holds this fixture.
  void TearDown() override {
    EssayInputFormWindow().Unload();
    UnloadEssayInputEdu();
    SetEssayWindowHooks({});
    TopicsTest::TearDown();
  }

  // OK or cancel of the dialog with `typed` in its box.
  void Answer(const QString& typed, int button) {
    // Button 0 is OK and 1 is cancel. Unloading first gives each call a newly loaded dialog.
    // Showing it fills the box with the day's title, so the typed text has to be set afterwards.
    frmEssayInputForm& dialog = EssayInputFormWindow();
    dialog.Unload();
    dialog.ShowWindow();
    dialog.txtInput()->setText(typed);
    dialog.picButtons_Click(button);
  }

  int essayWindowsShown = 0;
  int chooserShown = 0;
};

TEST_F(TopicWindowsTest, OwnTopicDialogStartsAPracticeOnTheTypedTitle) {
  // The fixed day makes the proposed title predictable: 3 May 2024 gives the prefix 20240503.
  SetRecordClock([] { return QDateTime(QDate(2024, 5, 3), QTime(9, 0)); });
  struct Case {
    QString typed;
    QString title;
  };
  // Titles are trimmed, and an empty result falls back to the day's title. In the last case taking
  // out "<@>" once leaves "<@>" again, formed from the outer characters, so the removal must
  // repeat until none is left; only blanks remain then.
  const Case cases[] = {
      {"  My Holiday  ", "My Holiday"},
      {"   ", "20240503我的短文"},
      {"", "20240503我的短文"},
      // The upload joins title and texts with "<@>": a title never holds it.
      {"My <@>trip<@>", "My trip"},
      {"<<@>@> <@> ", "20240503我的短文"},
  };
  QStringList workIds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Both flags start opposite to what is expected, so the checks below prove that OK set them.
    App().handoff.SelfTopicMode = false;
    App().handoff.EssayResultFresh = true;
    Answer(c.typed, 0);
    EXPECT_EQ(App().handoff.CurrentWorkTitle, c.title);
    EXPECT_TRUE(App().handoff.SelfTopicMode);
    EXPECT_FALSE(App().handoff.EssayResultFresh);
    workIds << App().handoff.CurrentWorkId;
  }
  EXPECT_EQ(essayWindowsShown, std::size(cases));
  // Every OK is a topic of its own.
  workIds.removeDuplicates();
  EXPECT_EQ(workIds.size(), std::size(cases));
  // The dialog proposes the day's title and takes at most 120 characters.
  frmEssayInputForm& dialog = EssayInputFormWindow();
  dialog.Unload();
  dialog.ShowWindow();
  EXPECT_EQ(dialog.txtInput()->text(), "20240503我的短文");
  // The proposal comes up selected, so typing replaces it.
  EXPECT_EQ(dialog.txtInput()->selectedText(), "20240503我的短文");
  dialog.txtInput()->setText(QString(130, 'a'));
  EXPECT_EQ(dialog.txtInput()->text().size(), 120);
  // The clock is not held by the fixture, so the test takes its fixed one away itself.
  SetRecordClock({});
}

TEST_F(TopicWindowsTest, CancelBringsTheChooserBackOnlyWithAnAssignmentList) {
  struct Case {
    QString edition;
    bool workListOk;
    int chooserShown;
  };
  // The chooser returns only when both conditions hold: VLM fails despite a good list, VLQ fails
  // without one.
  const Case cases[] = {{"VLM", true, 0}, {"VLQ", false, 0}, {"VLQ", true, 1}};
  for (const Case& c : cases) {
    App().env.EditionCode = c.edition;
    App().handoff.WorkListOk = c.workListOk;
    chooserShown = 0;
    Answer("My Holiday", 1);
    EXPECT_EQ(chooserShown, c.chooserShown) << c.edition.toStdString() << c.workListOk;
    // The open flag may drop only after the click has returned, hence the wait.
    EXPECT_TRUE(WaitUntil([] { return !App().windows.EssayInputFormOpen; }, kLimitMs));
  }
  EXPECT_EQ(essayWindowsShown, 0);
  EXPECT_EQ(App().handoff.CurrentWorkId, "");
}

TEST_F(TopicWindowsTest, ChooserShowsTheLayoutOfItsEdition) {
  Assign("W1", "My Summer");
  struct Case {
    QString edition;
    bool assignmentsInView;
    int requests;
  };
  const Case cases[] = {{"VLM", false, 0}, {"VLQ", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition.toStdString());
    App().env.EditionCode = c.edition;
    // The request count must belong to this pass alone, and the unload makes the chooser lay
    // itself out anew for the edition just set.
    server_->ClearReceived();
    UnloadEssayInputEdu();
    ShowEssayInputEdu();
    frmEssayInputEdu& chooser = EssayInputEduWindow();
    EXPECT_EQ(server_->ReceivedCount("p_vlm_get_essay_work.asp"), c.requests);
    // Both browser controls exist in either layout; the one not in use is parked far right at
    // 20000 twips. The tolerance of 15 twips is one pixel at 96 dpi.
    EXPECT_NEAR(LeftTwips(chooser.webHtml()), c.assignmentsInView ? 90 : 20000, 15);
    EXPECT_NEAR(LeftTwips(chooser.webHtml2()), c.assignmentsInView ? 20000 : 90, 15);
    EXPECT_EQ(chooser.lblMessage()->isVisibleTo(&chooser), c.assignmentsInView);
    EXPECT_EQ(chooser.picButtons(2)->isVisibleTo(&chooser), !c.assignmentsInView);
    EXPECT_FALSE(chooser.picButtons(0)->isVisibleTo(&chooser));
  }
  // The tab link of the page puts the own topics in view.
  frmEssayInputEdu& chooser = EssayInputEduWindow();
  // The loop ended with VLQ, so the chooser still shows the assignments, each entry being id and
  // title joined by "<@>".
  EXPECT_EQ(chooser.Chooser().lstWorks(), QList<QString>{"W1<@>My Summer"});
  chooser.webHtml()->RunScriptAndWait("document.location='cmd:tab:2'; true");
  EXPECT_TRUE(WaitUntil([&] { return LeftTwips(chooser.webHtml2()) == 90; }, kLimitMs));
  EXPECT_TRUE(App().handoff.SelfTopicMode);
  EXPECT_TRUE(chooser.picButtons(2)->isVisibleTo(&chooser));
  EXPECT_FALSE(chooser.lblMessage()->isVisibleTo(&chooser));
}

TEST_F(TopicWindowsTest, PageScriptDeletesTheTickedPracticesOfABlock) {
  App().env.EditionCode = "VLM";
  ASSERT_TRUE(server_->AddAccount(kLearner, "pw"));
  Store({"E1", "T1", "Mine", QDate(2024, 1, 1), "N", "N", 1});
  Store({"E2", "T1", "Mine", QDate(2024, 1, 2), "Y", "Y", 0});  // handed in
  Store({"E3", "T1", "Mine", QDate(2024, 1, 3), "N", "N", 0});
  ShowEssayInputEdu();
  frmEssayInputEdu& chooser = EssayInputEduWindow();
  QString link;
  // The lambda writes to a local of this test while the control lives longer, so the connection is
  // cut before the test ends.
  const auto watch = QObject::connect(chooser.webHtml2(), &BrowserControl::PseudoUrlClicked,
                                      [&](const QString& url, bool) { link = url; });
  prompts_.answers = {"YES"};
  // 全選 flips every box of the block; the icon sends the ticked values.
  chooser.webHtml2()->RunScriptAndWait("checkAllDel('T1',3); selectAllDel('T1',3); true");
  // No deletion is running before the first one starts either, so the prompt must have been seen
  // as well.
  EXPECT_TRUE(WaitUntil(
      [&] { return prompts_.shown.contains("15") && !chooser.Chooser().DeletionRunning(); },
      kLimitMs));
  QObject::disconnect(watch);
  // All three boxes were flipped, yet the link leaves out E2, which was handed in, and its row
  // survives.
  EXPECT_EQ(link, "cmd:del:E1||E3|");
  EXPECT_EQ(Field("SELECT COUNT(*) FROM essay").toInt(), 1);
  EXPECT_EQ(Field("SELECT essayId FROM essay").toString(), "E2");
}

}  // namespace
}  // namespace vm::test
