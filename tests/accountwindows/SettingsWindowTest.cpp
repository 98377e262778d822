#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "account/SetupChoices.h"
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

namespace vm::test {
namespace {

using SettingsWindowTest = AccountWindowsTest;

frmSetup& OpenSetup() {
  frmSetup& setup = SetupWindow();
  setup.ShowSetup();
  return setup;
}

void Click(ClickLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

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
  EXPECT_TRUE(setup.optHighestDegree(1)->isChecked());
  EXPECT_EQ(setup.lblVersion()->text(),
            QStringLiteral(u"軟體版本 ") + ProgramVersionText() + QStringLiteral(u"｜引擎版本 "));
  // The learner can neither see nor change these two.
  EXPECT_FALSE(setup.rect().intersects(setup.chkAutoCleanRec()->geometry()));
  EXPECT_FALSE(setup.chkFeedbackErrData()->isVisibleTo(&setup));
  EXPECT_FALSE(setup.optFontSize(2)->isVisibleTo(&setup));

  // An unknown font size selects no option.
  account.FontSize = "HUGE";
  OpenSetup();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(setup.optFontSize(i)->isChecked()) << i;
}

TEST_F(SettingsWindowTest, ImportIsOfferedOnlyWithAnAccountInTheDesktopEdition) {
  struct Case {
    QString edition;
    QString pno;
    bool import, signIn, campusNote;
  };
  for (const Case& c :
       {Case{"VLM", kPno, true, false, false}, Case{"VLM", "", false, true, false},
        Case{"VLQ", kPno, false, false, true}, Case{"VLQ", "", false, true, true}}) {
    App().env.EditionCode = c.edition;
    App().account.UserPno = c.pno;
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
  for (const Case& c : {Case{0, "BIG", 15, 3, 1, "s2"}, Case{1, "MIDDLE", 12, 0, 0, "1"}}) {
    SCOPED_TRACE(c.fontSize.toStdString());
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

    EXPECT_EQ(SetupKeys(),
              QStringList({"FontSize", "autoCleanHistory", "autoKeyinPw", "alwaysOnTop",
                           "transformValue", "feedbackErrData", "eduBackground"}));
    EXPECT_EQ(SetupKey("FontSize"), c.fontSize);
    EXPECT_EQ(SetupKey("alwaysOnTop"), "0");  // ticked by default, clicked off
    EXPECT_EQ(SetupKey("transformValue"), "200");
    EXPECT_EQ(SetupKey("eduBackground"), c.eduBackground);
    EXPECT_EQ(App().account.InputFontSize, c.inputFont);
    EXPECT_EQ(MainBar().txtInput()->FontSize(), c.inputFont);
    EXPECT_TRUE(App().windows.MainOpen);
    EXPECT_FALSE(App().windows.SetupReload);
    EXPECT_FALSE(App().windows.SetupOpen);
    EXPECT_FALSE(setup.isVisible());

    const QString copy = server_->StoredSettings(kPno);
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
  EXPECT_EQ(prompts_.shown, QStringList{"23"});
  EXPECT_EQ(SetupKey("eduBackground"), "u2");  // no status saved: graduated
  EXPECT_FALSE(setup.IsLoaded());
}

TEST_F(SettingsWindowTest, SliderChangesListedOpenWindowsAtOnceAndCancelPutsTheSavedOpacityBack) {
  App().account.transformValue = 240;
  MainBar().Load();
  ASSERT_TRUE(WaitUntil([] { return !MainBar().FadeTimerRunning(); }, kLimitMs));
  // Stand-ins of a window that follows the slider and of one that does not.
  SkinnedWindow collocation, essay;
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

  setup.picButtons_Click(frmSetup::kCancel);
  EXPECT_FALSE(App().windows.SetupOpen);
  EXPECT_EQ(App().windows.FormAlphaMax, 240);
  EXPECT_NEAR(Opacity(collocation), 240, 1);
  EXPECT_NEAR(Opacity(MainBar()), 240, 1);
  ASSERT_TRUE(WaitUntil([&] { return !setup.IsLoaded(); }, kLimitMs));
  EXPECT_EQ(App().account.transformValue, 240);
  EXPECT_FALSE(QFile::exists(App().env.SetupFilePath));
}

// While the server's copy of the settings is written, the window that waits
// for it can be neither cancelled, closed nor opened afresh from the menu; the
// learner's choices stay as they are and the save's end closes the window.
TEST_F(SettingsWindowTest, SaveWaitingForTheServerKeepsItsWindowAgainstCancelCloseAndReopen) {
  using namespace std::chrono_literals;
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
  standin::ServerSettings settings;
  settings.clientKey = kKey;
  standin::LocalServer server(settings);
  // The settings page answers only when the test lets it.
  server.SetBeforeAnswer([&](const QString& page) {
    if (page != QLatin1String("p_getusersettings.asp")) return;
    held = true;
    for (int i = 0; i < 2000 && !released; ++i) std::this_thread::sleep_for(5ms);
  });
  ASSERT_TRUE(server.Start(0));
  ASSERT_TRUE(server.AddAccount(kPno, kPassword));
  server.SetServerOnline(true);
  UseServer(server.Root());
  InstallAccountWindows();
  App().account.alwaysOnTop = "1";
  App().account.feedbackErrData = "0";
  App().account.transformValue = 240;
  frmSetup& setup = OpenSetup();
  ASSERT_TRUE(WaitUntil([&] { return !setup.FadeRunning(); }, kLimitMs));
  Click(setup.lblAlwaysOnTop());  // the learner's edit: off
  setup.sdrTransform()->setValue(200);

  // The learner's clicks come from the event loop, inside the save's wait.
  bool tried = false;
  bool openAfterCancel = false, fadingAfterCancel = true;
  bool loadedAfter = false, openAfter = false, editKept = false;
  int opacityAfter = 0;
  QTimer learner;
  QObject::connect(&learner, &QTimer::timeout, [&] {
    if (tried || !held) return;
    tried = true;
    setup.picButtons_Click(frmSetup::kCancel);
    setup.imgClose_Click();
    setup.close();
    openAfterCancel = App().windows.SetupOpen;
    fadingAfterCancel = setup.FadeRunning();
    Click(setup.lblAlwaysOnTop());  // a further edit while the save waits: on again
    MainBar().imgMenu_Click(6);     // 設
    loadedAfter = setup.IsLoaded();
    openAfter = App().windows.SetupOpen;
    editKept = setup.chkAlwaysOnTop()->isChecked();
    opacityAfter = setup.sdrTransform()->value();
    released = true;
  });
  learner.start(5);
  setup.picButtons_Click(frmSetup::kSave);
  learner.stop();

  ASSERT_TRUE(tried);
  EXPECT_TRUE(openAfterCancel);
  EXPECT_FALSE(fadingAfterCancel);
  EXPECT_TRUE(loadedAfter);
  EXPECT_TRUE(openAfter);
  EXPECT_TRUE(editKept);
  EXPECT_EQ(opacityAfter, 200);
  // The save ended as a save: stored here and there, its window closed.
  EXPECT_EQ(SetupKey("alwaysOnTop"), "0");
  EXPECT_EQ(SetupKey("transformValue"), "200");
  EXPECT_EQ(App().account.transformValue, 200);
  EXPECT_TRUE(server.StoredSettings(kPno).startsWith("alwaysOnTop:0$"));
  EXPECT_FALSE(App().windows.SetupOpen);
  EXPECT_FALSE(setup.IsLoaded());

  // Opened again afterwards, it shows what was saved and stays open.
  MainBar().imgMenu_Click(6);
  EXPECT_TRUE(setup.IsLoaded());
  EXPECT_FALSE(setup.chkAlwaysOnTop()->isChecked());
  EXPECT_EQ(setup.sdrTransform()->value(), 200);
  LetEventsRun();
  EXPECT_TRUE(App().windows.SetupOpen);
  UseServer(server_->Root());
}

}  // namespace
}  // namespace vm::test
