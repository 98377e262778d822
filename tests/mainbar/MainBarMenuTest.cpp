/*
 * Checks what a click on each menu picture sets off, by index and program state. Most tests drive
 * a MainBarMenu over a FakeMainBar, with window calls, navigation and the close procedure only
 * appending to calls_, so that a click reads back as an ordered list of strings; message boxes are
 * scripted through prompts_. The last test leaves the recorders and clicks the real bar, through
 * to the recorded end of the program.
 */
#include "checking/bar/MainBarMenu.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/SettingsFile.h"
#include "tests/checking/FakeMainBar.h"
#include "tests/mainbar/MainBarFixture.h"

namespace vm::test {
namespace {

class MainBarMenuTest : public MainBarTest {
 protected:
  void SetUp() override {
    MainBarTest::SetUp();
    // Makes a callback that appends its own name. The inner lambda keeps just the pointer, which
    // is enough because the names are string literals.
    auto record = [this](const char* call) { return [this, call] { calls_ << call; }; };
    MenuWindows windows;
    // Logs its arguments too: index 0 gives "ShowDaySentences OKONLY|", with nothing after the bar
    // because the dates are empty.
    windows.ShowDaySentences = [this](const QString& mode, const QString& dates) {
      calls_ << "ShowDaySentences " + mode + "|" + dates;
    };
    windows.ShowSentences = record("ShowSentences");
    windows.UnloadDiary = record("UnloadDiary");
    windows.ShowDiary = record("ShowDiary");
    windows.ShowCollocation = record("ShowCollocation");
    windows.UnloadErrList = record("UnloadErrList");
    windows.GetHtmlListAllErrType = record("GetHtmlListAllErrType");
    windows.ShowErrList = record("ShowErrList");
    windows.ShowEssayInputEdu = record("ShowEssayInputEdu");
    windows.ShowFeedback = record("ShowFeedback");
    windows.UnloadSetup = record("UnloadSetup");
    windows.ShowSetup = record("ShowSetup");
    menu_.SetWindows(windows);
    App().env.WebSiteRoot = "http://127.0.0.1:8750/";
  }

  FakeMainBar view_;
  QStringList calls_;
  // Built from view_, so view_ has to stay declared before it.
  MainBarMenu menu_{view_,
                    [this](const QString& url, int tab) {
                      calls_ << QString("navigate %1 %2").arg(tab).arg(url);
                    },
                    [this] { calls_ << "CloseAppProcdure"; }};
};

TEST_F(MainBarMenuTest, EachCommandOpensItsWindowUnloadingAnOpenOneFirstWhereItMust) {
  struct Case {
    int index;
    std::function<void()> before;
    QStringList calls;
    QStringList messages;
  };
  // A reference, so that the loop's fresh WindowState resets the flags in place and the before
  // steps, which capture it, set the live state.
  WindowState& windows = App().windows;
  const Case cases[] = {
      {0, [] {}, {"ShowDaySentences OKONLY|", "ShowSentences"}, {}},
      {1, [] {}, {"ShowDiary"}, {}},
      {1, [&] { windows.DiaryOpen = true; }, {"UnloadDiary", "ShowDiary"}, {}},
      {2, [] {}, {"ShowCollocation"}, {}},
      {3, [] {}, {"GetHtmlListAllErrType", "ShowErrList"}, {}},
      {3,
       [&] { windows.ErrListOpen = true; },
       {"UnloadErrList", "GetHtmlListAllErrType", "ShowErrList"},
       {}},
      {4, [] {}, {"ShowEssayInputEdu"}, {}},
      {5, [] {}, {}, {"7"}},
      {5,
       [] { ReadWriteSetFile(App().env.EngineSettingsFile, "W", "sentence", "He *go* home."); },
       {"ShowFeedback"},
       {}},
      {6, [] {}, {"ShowSetup"}, {}},
      {6, [&] { windows.SetupOpen = true; }, {"UnloadSetup", "ShowSetup"}, {}},
      {7, [] {}, {"navigate 1 http://127.0.0.1:8750/_htmls/VLM_manual.htm"}, {}},
      {8, [this] { prompts_.answers = {"CANCEL"}; }, {}, {"40"}},
      {8, [this] { prompts_.answers = {"OK"}; }, {"CloseAppProcdure"}, {"40"}},
      {11, [] {}, {}, {}},
      {-1, [] {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    calls_.clear();
    prompts_ = ScriptedPrompts();
    windows = WindowState();
    RewriteEngineSettings("RESET");
    // Comes after the resets, which would otherwise wipe out the flag, answer or sentence it sets
    // for this row.
    c.before();
    menu_.imgMenu_Click(c.index);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(prompts_.shown, c.messages);
    // This also covers the rows that start with the flag set: the recorded unload only logs, so
    // the click itself must have cleared it.
    EXPECT_FALSE(windows.DiaryOpen);
    EXPECT_FALSE(windows.ErrListOpen);
  }
}

TEST_F(MainBarMenuTest, EssayPracticeAsksFirstOverAFreshReportAndFollowsTheEdition) {
  struct Case {
    const char* edition;
    bool fresh;
    const char* answer;
    bool opens;
    bool selfTopic;
  };
  // SelfTopicMode turns true only where VLM really opens the window; VLQ opens it without, and a
  // cancelled VLM click leaves the flag false.
  const Case cases[] = {
      {"VLM", false, nullptr, true, true},   {"VLQ", false, nullptr, true, false},
      {"VLX", false, nullptr, false, false}, {"VLM", true, "CANCEL", false, false},
      {"VLM", true, "OK", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + (c.fresh ? " fresh" : ""));
    calls_.clear();
    prompts_ = ScriptedPrompts();
    // Rows with nullptr expect no message box, so no answer is scripted for them.
    if (c.answer) prompts_.answers = {c.answer};
    App().env.EditionCode = c.edition;
    App().handoff.EssayResultFresh = c.fresh;
    App().handoff.SelfTopicMode = false;
    menu_.imgMenu_Click(4);
    EXPECT_EQ(calls_, c.opens ? QStringList{"ShowEssayInputEdu"} : QStringList{});
    EXPECT_EQ(prompts_.shown, c.fresh ? QStringList{"14006"} : QStringList{});
    EXPECT_EQ(App().handoff.SelfTopicMode, c.selfTopic);
    // The click leaves the fresh mark as it was, even after OK.
    EXPECT_EQ(App().handoff.EssayResultFresh, c.fresh);
  }
}

TEST_F(MainBarMenuTest, ClearEmptiesTheInputAndInterruptBreaksTheEssayCheckOff) {
  view_.text = "He go home.";
  menu_.imgMenu_Click(9);
  EXPECT_EQ(view_.text, "");
  EXPECT_EQ(view_.inputFocus, 1);

  App().handoff.EngineResult = "##EDIT##";
  menu_.imgMenu_Click(10);
  EXPECT_EQ(App().handoff.EngineResult, "#EDIT_BREAK#");
  EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(MainBarMenuTest, QuittingFromTheBarRunsTheCloseProcedureToTheEndOfTheProgram) {
  LoadBar();
  prompts_.answers = {"OK"};
  Bar().imgMenu_Click(8);
  EXPECT_EQ(prompts_.shown, QStringList{"40"});
  EXPECT_EQ(prompts_.progress, QStringList{"3002"});
  // The end may come later than the click's return, so the count is awaited before MainOpen is
  // read.
  ASSERT_TRUE(WaitUntil([this] { return programEnds_ > 0; }, kLimitMs));
  EXPECT_FALSE(App().windows.MainOpen);
}

}  // namespace
}  // namespace vm::test
