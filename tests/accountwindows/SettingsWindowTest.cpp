/*
 * Drives the settings window through its controls and checks where a save or a cancel shows: in
 * the controls, in the App() state, in the setup file read by SetupKey, and in the copy that the
 * local server stored. Tests fill App().account first and open the window after, because ShowSetup
 * sets the controls from it. A save closes the window while the server copy may still be on its
 * way, so the stored copy and the final SettingsNotSent mark are read only after
 * SettingsCopySending() has turned false.
 */
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <memory>

#include "account/SetupChoices.h"
#include "account/SetupSave.h"
#include "account/ui/AccountWindows.h"
#include "account/ui/ClickLabel.h"
#include "account/ui/frmSetup.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/VersionText.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "tests/accountwindows/AccountWindowsFixture.h"
#include "tests/support/PageHold.h"

namespace vm::test {
namespace {

using SettingsWindowTest = AccountWindowsTest;

// Hands back the same window on every call. Calling it while the window is open fills the controls
// again from App().account, which several tests rely on.
frmSetup& OpenSetup() {
  frmSetup& setup = SetupWindow();
  setup.ShowSetup();
  return setup;
}

void Click(ClickLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

// Qt keeps opacity as 0.0 to 1.0 while the settings count to 255: a slider value of 150 is about
// 0.588 in Qt and 150 again here. Comparisons allow a difference of 1 for rounding.
double Opacity(const QWidget& window) { return window.windowOpacity() * 255; }

TEST_F(SettingsWindowTest, OpensWithTheSavedSettings) {
  Account& account = App().account;
  account.FontSize = "BIG";
  account.alwaysOnTop = "0";
  account.autoKeyinPw = "1";
  account.autoCleanHistory = "0";
  account.feedbackErrData = "1";
  account.eduBackground = "s2";
  account.transformValue = 180;
  frmSetup& setup = OpenSetup();

  EXPECT_TRUE(App().windows.SetupOpen);
  EXPECT_TRUE(setup.optFontSize(0)->isChecked());
  EXPECT_FALSE(setup.chkAlwaysOnTop()->isChecked());
  EXPECT_TRUE(setup.chkAutoInputPassword()->isChecked());
  EXPECT_FALSE(setup.chkAutoCleanRec()->isChecked());
  EXPECT_TRUE(setup.chkFeedbackErrData()->isChecked());
  EXPECT_EQ(setup.sdrTransform()->value(), 180);
  EXPECT_EQ(App().windows.FormAlphaMax, 180);
  EXPECT_EQ(setup.cboHighestDegree()->currentText(), QStringLiteral(u"高中"));
  // Option 1 is "not studying", the digit 2 in "s2"; the letter selects the level in the list.
  EXPECT_TRUE(setup.optHighestDegree(1)->isChecked());
  EXPECT_EQ(setup.lblVersion()->text(),
            QStringLiteral(u"軟體版本 ") + ProgramVersionText() + QStringLiteral(u"｜引擎版本 "));
  // The learner can neither see nor change these two.
  EXPECT_FALSE(setup.rect().intersects(setup.chkAutoCleanRec()->geometry()));
  EXPECT_FALSE(setup.chkFeedbackErrData()->isVisibleTo(&setup));
  EXPECT_FALSE(setup.optFontSize(2)->isVisibleTo(&setup));

  // An unknown font size selects no option.
  account.FontSize = "HUGE";
  // The window is still open with option 0 checked from "BIG", so this second call has to clear
  // the old choice, not merely leave the options alone.
  OpenSetup();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(setup.optFontSize(i)->isChecked()) << i;
}

TEST_F(SettingsWindowTest, ImportIsOfferedOnlyWithAnAccountInTheDesktopEdition) {
  struct Case {
    QString edition;
    QString pno;
    bool import, signIn, campusNote;
  };
  // The sign-in label depends on the account alone and the campus note on the edition alone;
  // import needs both an account and VLM.
  for (const Case& c :
       {Case{"VLM", kPno, true, false, false}, Case{"VLM", "", false, true, false},
        Case{"VLQ", kPno, false, false, true}, Case{"VLQ", "", false, true, true}}) {
    App().env.EditionCode = c.edition;
    App().account.UserPno = c.pno;
    // The window is not closed between cases, so each call must hide what the case before had
    // shown as well as show what is new.
    frmSetup& setup = OpenSetup();
    SCOPED_TRACE((c.edition + " " + c.pno).toStdString());
    EXPECT_EQ(setup.picButtons(frmSetup::kImport)->isVisibleTo(&setup), c.import);
    EXPECT_EQ(setup.lblSysnDisable()->isVisibleTo(&setup), c.signIn);
    EXPECT_EQ(setup.lblSpecMessage()->isVisibleTo(&setup), c.campusNote);
  }
}

TEST_F(SettingsWindowTest, SaveWritesTheSettingsInOrderSendsTheServerCopyAndReloadsTheBar) {
  struct Case {
    int fontOption;
    QString fontSize;
    int inputFont;
    int degree;
    int studyOption;
    QString eduBackground;
  };
  // The second case pairs level 0 with studying, which is stored as the bare digit "1" without a
  // level letter.
  for (const Case& c : {Case{0, "BIG", 15, 3, 1, "s2"}, Case{1, "MIDDLE", 12, 0, 0, "1"}}) {
    SCOPED_TRACE(c.fontSize.toStdString());
    // Starts without a file, so that the key list below holds just what this save wrote, in the
    // order it wrote it.
    QFile::remove(App().env.SetupFilePath);
    App().account.feedbackErrData = "0";
    App().account.alwaysOnTop = "1";
    frmSetup& setup = OpenSetup();
    Click(setup.lblFontSize(c.fontOption));
    Click(setup.lblAlwaysOnTop());
    setup.cboHighestDegree()->setCurrentIndex(c.degree);
    Click(setup.lblHighestDegree(c.studyOption));
    setup.sdrTransform()->setValue(200);

    setup.picButtons_Click(frmSetup::kSave);

    EXPECT_EQ(SetupKeys(), QStringList({"FontSize", "autoCleanHistory", "autoKeyinPw",
                                        "alwaysOnTop", "transformValue", "feedbackErrData",
                                        "eduBackground", "SettingsNotSent"}));
    EXPECT_EQ(SetupKey("FontSize"), c.fontSize);
    EXPECT_EQ(SetupKey("alwaysOnTop"), "0");  // ticked by default, clicked off
    EXPECT_EQ(SetupKey("transformValue"), "200");
    EXPECT_EQ(SetupKey("eduBackground"), c.eduBackground);
    EXPECT_EQ(App().account.InputFontSize, c.inputFont);
    // Checked without a wait: the bar must already have the new font when picButtons_Click
    // returns.
    EXPECT_EQ(MainBar().txtInput()->FontSize(), c.inputFont);
    EXPECT_TRUE(App().windows.MainOpen);
    EXPECT_FALSE(App().windows.SetupReload);
    EXPECT_FALSE(App().windows.SetupOpen);
    EXPECT_FALSE(setup.isVisible());

    ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
    EXPECT_EQ(SetupKey("SettingsNotSent"), "N");
    const QString copy = server_->StoredSettings(kPno);
    // The copy is one string of name:value fields joined by "$", with alwaysOnTop first and an
    // empty userPW last. The checks between them include both "$" signs, so that a longer field
    // name or value cannot match by accident.
    EXPECT_TRUE(copy.startsWith("alwaysOnTop:0$")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("$FontSize:" + c.fontSize + "$")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("$eduBackground:" + c.eduBackground + "$")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("$transformValue:200$")) << copy.toStdString();
    EXPECT_TRUE(copy.endsWith("$userPW:")) << copy.toStdString();
  }
}

TEST_F(SettingsWindowTest, SaveNeedsAnEducationLevelWhileErrorDataIsSent) {
  App().account.feedbackErrData = "1";
  App().account.eduBackground = "";
  frmSetup& setup = OpenSetup();
  setup.picButtons_Click(frmSetup::kSave);
  EXPECT_EQ(prompts_.shown, QStringList{"23"});
  EXPECT_FALSE(QFile::exists(App().env.SetupFilePath));
  EXPECT_TRUE(setup.IsLoaded());

  setup.cboHighestDegree()->setCurrentIndex(4);
  setup.picButtons_Click(frmSetup::kSave);
  // Still the single prompt of the refused save: the second save raised none.
  EXPECT_EQ(prompts_.shown, QStringList{"23"});
  EXPECT_EQ(SetupKey("eduBackground"), "u2");  // no status saved: graduated
  EXPECT_FALSE(setup.IsLoaded());
}

TEST_F(SettingsWindowTest, SliderChangesListedOpenWindowsAtOnceAndCancelPutsTheSavedOpacityBack) {
  App().account.transformValue = 240;
  MainBar().Load();
  // A fade moves the opacity by itself, so the bar's fade here and the window's fade below must
  // end before the slider is tried.
  ASSERT_TRUE(WaitUntil([] { return !MainBar().FadeTimerRunning(); }, kLimitMs));
  // Stand-ins of a window that follows the slider and of one that does not.
  SkinnedWindow collocation, essay;
  // The two windows are set up alike except for the object name, which is therefore what decides
  // whether a window follows the slider.
  collocation.setObjectName("frmCollocation");
  essay.setObjectName("frmEssay");
  for (SkinnedWindow* window : {&collocation, &essay}) {
    window->MarkLoaded();
    window->StandAt(240);
    window->show();
  }
  frmSetup& setup = OpenSetup();
  ASSERT_TRUE(WaitUntil([&] { return !setup.FadeRunning(); }, kLimitMs));

  setup.sdrTransform()->setValue(150);
  EXPECT_EQ(App().windows.FormAlphaMax, 150);
  EXPECT_NEAR(Opacity(collocation), 150, 1);
  EXPECT_NEAR(Opacity(MainBar()), 150, 1);
  EXPECT_NEAR(Opacity(setup), 150, 1);
  EXPECT_NEAR(Opacity(essay), 240, 1);

  // Cancel clears SetupOpen and restores the opacities at once, but the window may unload later,
  // hence the wait further down. FormAlphaMax is the live value and went to 150;
  // account.transformValue is the saved one to return to.
  setup.picButtons_Click(frmSetup::kCancel);
  EXPECT_FALSE(App().windows.SetupOpen);
  EXPECT_EQ(App().windows.FormAlphaMax, 240);
  EXPECT_NEAR(Opacity(collocation), 240, 1);
  EXPECT_NEAR(Opacity(MainBar()), 240, 1);
  ASSERT_TRUE(WaitUntil([&] { return !setup.IsLoaded(); }, kLimitMs));
  EXPECT_EQ(App().account.transformValue, 240);
  EXPECT_FALSE(QFile::exists(App().env.SetupFilePath));
}

// A save while the settings page hangs: the window closes at once with the
// settings in setup.set, marked as not yet on the server, and a wait running
// at the same time (a check waiting for its engine) ends as soon as its own
// event comes, while the server copy is still on its way. Opened again
// meanwhile, the window shows what was saved. Once the server answers the
// copy, the mark goes.
TEST_F(SettingsWindowTest, SaveAgainstAHangingServerHoldsNeitherItsWindowNorAnotherWait) {
  standin::ServerSettings settings;
  settings.clientKey = kKey;
  standin::LocalServer server(settings);
  ASSERT_TRUE(server.Start(0));
  ASSERT_TRUE(server.AddAccount(kPno, kPassword));
  server.SetServerOnline(true);
  UseServer(server.Root());
  // Held by pointer so that the test can release the page midway. Declared after the server, it
  // also goes first if an ASSERT leaves the test early.
  auto hold = std::make_unique<PageHold>(server, QStringList{"p_getusersettings.asp"});
  InstallAccountWindows();
  App().account.alwaysOnTop = "1";
  App().account.feedbackErrData = "0";
  frmSetup& setup = OpenSetup();
  ASSERT_TRUE(WaitUntil([&] { return !setup.FadeRunning(); }, kLimitMs));
  Click(setup.lblAlwaysOnTop());  // the learner's edit: off

  // The check's engine answers right after the click on 儲存, from the
  // event loop, as a reply does.
  bool engineAnswered = false;
  // The inner timer is queued before the click, so it can fire only once the event loop runs
  // again.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] { engineAnswered = true; });
    setup.picButtons_Click(frmSetup::kSave);
  });
  // If the save waited for the server inside the click, this wait could not return before that one
  // ended, even with engineAnswered already true.
  ASSERT_TRUE(WaitUntil([&] { return engineAnswered; }, kLimitMs));  // the check's wait

  EXPECT_TRUE(SettingsCopySending());
  EXPECT_FALSE(setup.IsLoaded());
  EXPECT_FALSE(App().windows.SetupOpen);
  EXPECT_EQ(SetupKey("alwaysOnTop"), "0");
  EXPECT_EQ(SetupKey("SettingsNotSent"), "Y");
  MainBar().imgMenu_Click(6);  // 設
  EXPECT_TRUE(setup.IsLoaded());
  EXPECT_FALSE(setup.chkAlwaysOnTop()->isChecked());
  setup.picButtons_Click(frmSetup::kCancel);

  // Releasing the page proves something only once the request has arrived there. The count of 1
  // also shows that reopening and cancelling sent no second one.
  ASSERT_TRUE(WaitUntil([&] { return hold->Held() == 1; }, kLimitMs));
  hold.reset();  // the server answers
  ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
  EXPECT_EQ(SetupKey("SettingsNotSent"), "N");
  EXPECT_TRUE(server.StoredSettings(kPno).startsWith("alwaysOnTop:0$"));
  // The local server ends with this test, so requests go back to the fixture's server.
  UseServer(server_->Root());
}

// A save the server does not take (offline, or its settings page refusing)
// keeps the mark, and a later save that the server takes clears it.
TEST_F(SettingsWindowTest, SaveTheServerDoesNotTakeKeepsTheSettingsMarkedNotYetSent) {
  struct Case {
    const char* what;
    bool online;
    QString pno;
  };
  for (const Case& c :
       {Case{"server offline", false, kPno}, Case{"settings page refuses", true, "99999999"}}) {
    SCOPED_TRACE(c.what);
    // Without the file of the round before, the mark read below can only come from this save.
    QFile::remove(App().env.SetupFilePath);
    App().account.UserPno = c.pno;
    App().account.feedbackErrData = "0";
    server_->SetServerOnline(c.online);
    OpenSetup().picButtons_Click(frmSetup::kSave);
    ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
    EXPECT_EQ(SetupKey("SettingsNotSent"), "Y");

    // Undoes both causes of failure, so the same lines serve either case; the second save needs no
    // new edit to clear the mark.
    server_->SetServerOnline(true);
    App().account.UserPno = kPno;
    OpenSetup().picButtons_Click(frmSetup::kSave);
    ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
    EXPECT_EQ(SetupKey("SettingsNotSent"), "N");
  }
}

}  // namespace
}  // namespace vm::test
