/*
 * Takes the shared splash window through loading, fade-in, the optional account sync, the hide
 * timer and the fade-out, checking the visible state at each stage. The fixture resets the global
 * AppState, points it at a scratch settings file and sets seams that put browser calls into a
 * list. A test that wants its own sync hook fills in the fixture's seams and calls SetSeams again
 * before loading the splash.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/VersionText.h"
#include "startup/skin/Twips.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/WindowHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

constexpr int kLimitMs = 10000;

class SplashWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().env.SetupFilePath = scratch.file("setup.set");
    App().env.WebSiteRoot = "http://127.0.0.1:8750/";
    // Starting from Y lets a test tell a sync that ran (N afterwards) from one that was skipped
    // (still Y).
    test::WriteFile(App().env.SetupFilePath, "NeedSync=Y\r\n");
    // Each call becomes one string of tab number, blank and address, so a single list comparison
    // checks both the arguments and the number of calls.
    seams.browserGoNavigate = [this](const QString& url, int tab) {
      opened << QString("%1 %2").arg(tab).arg(url);
    };
    SplashWindow::SetSeams(seams);
    bar.resize(533, 101);
    RegisterMainBarWindow(&bar);
  }
  void TearDown() override {
    splash().Unload();
    // The splash instance can outlive the fixture, while the lambda captures the fixture and the
    // registered bar is its member, so both are let go before the fixture is destroyed.
    SplashWindow::SetSeams({});
    RegisterMainBarWindow(nullptr);
  }
  static SplashWindow& splash() { return SplashWindow::Instance(); }
  // isVisibleTo tells whether the child would show if the splash itself were shown, so the answer
  // does not depend on the splash being on screen. The name must be that of an existing child.
  static bool Shows(const char* name) {
    return splash().findChild<QWidget*>(name)->isVisibleTo(&splash());
  }

  test::ScratchFolder scratch;
  SplashWindow::Seams seams;
  QStringList opened;
  QWidget bar{nullptr, Qt::Window | Qt::FramelessWindowHint};
};

TEST_F(SplashWindowTest, WithoutAccountShowsTheLoadingLineRightAfterItsFadeIn) {
  bool synced = false;
  seams.syncProgress = [&](const QString&) { synced = true; };
  SplashWindow::SetSeams(seams);
  // No Load call comes first: the checks below expect the splash to be open and faded in as soon
  // as this returns.
  splash().EnableHideTimer();

  EXPECT_FALSE(synced);
  EXPECT_TRUE(App().windows.SplashOpen);
  EXPECT_TRUE(splash().Fade().fadeInDone());
  EXPECT_NEAR(splash().windowOpacity(), 240 / 255.0, 0.01);
  EXPECT_TRUE(Shows("lblOnProgress"));
  EXPECT_TRUE(Shows("picProgress"));
  EXPECT_EQ(splash().findChild<QLabel*>("lblOnProgress")->text(), u"正在載入中, 請稍候..."_qs);
  EXPECT_EQ(splash().findChild<QLabel*>("lblVersion")->text(), ProgramVersionText());
  EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "NeedSync"), "Y");

  QWidget* flash = splash().findChild<QWidget*>("imgProgressFlash");
  int start = flash->x();
  EXPECT_TRUE(WaitUntil([&] { return flash->x() != start; }, kLimitMs));
}

TEST_F(SplashWindowTest, WithAccountRunsTheQuietSyncBeforeTheLoadingLine) {
  App().account.UserPno = "A123456";
  QString mode;
  // Starts as true so that the test also fails when the sync hook is not called.
  bool lineShownDuringSync = true;
  seams.syncProgress = [&](const QString& runMode) {
    mode = runMode;
    lineShownDuringSync = Shows("lblOnProgress");
    // The run ends later, from the event loop, as a real run does.
    QTimer::singleShot(0, [] { App().wait.UploadDone = true; });
  };
  SplashWindow::SetSeams(seams);
  splash().Load();

  EXPECT_EQ(mode, "NOMSG");
  EXPECT_FALSE(lineShownDuringSync);
  EXPECT_EQ(App().account.SyncPno, "A123456");
  // The test runs no event loop of its own after Load, so a true flag here means that Load kept
  // handling events until the queued timer had fired.
  EXPECT_TRUE(App().wait.UploadDone);
  EXPECT_TRUE(Shows("lblOnProgress"));
  EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "NeedSync"), "N");
}

TEST_F(SplashWindowTest, HideTimerFadesItOutThenOpensTheManualAndTheMainBar) {
  splash().EnableHideTimer();
  EXPECT_TRUE(opened.isEmpty());
  ASSERT_TRUE(WaitUntil([] { return !App().windows.SplashOpen; }, kLimitMs));
  EXPECT_FALSE(splash().isVisible());
  EXPECT_FALSE(splash().IsLoaded());
  EXPECT_FALSE(Shows("lblOnProgress"));
  EXPECT_EQ(opened, QStringList{"1 http://127.0.0.1:8750/_htmls/VLM_manual.htm"});
  // The test does not show the bar itself, so its visibility comes from the splash closing.
  EXPECT_TRUE(bar.isVisible());

  // Loaded again, it starts afresh.
  splash().Load();
  EXPECT_TRUE(App().windows.SplashOpen);
  EXPECT_NEAR(splash().windowOpacity(), 240 / 255.0, 0.01);
}

// Work that parked the bar while the splash was up (an essay check) owns it:
// the splash's fade-out leaves it parked and hidden, and it comes back when
// that work puts it back.
TEST_F(SplashWindowTest, FadeOutLeavesABarParkedMeanwhileWhereItIs) {
  bar.show();
  splash().EnableHideTimer();
  // The returned left position is kept because UnparkWindow needs it to put the bar back.
  const double left = ParkWindow(&bar);
  ASSERT_TRUE(WaitUntil([] { return !App().windows.SplashOpen; }, kLimitMs));
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(LeftTwips(&bar), kParkedLeftTwips);

  UnparkWindow(&bar, left);
  EXPECT_TRUE(bar.isVisible());
}

}  // namespace
}  // namespace vm
