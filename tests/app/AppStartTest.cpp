#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "account/SetupSave.h"
#include "account/ui/frmSetup.h"
#include "checking/ui/frmMain.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/InstallUpkeep.h"
#include "startup/ProgramEnd.h"
#include "startup/SettingsFile.h"
#include "startup/VersionText.h"
#include "startup/ui/AppWiring.h"
#include "startup/ui/DebugWindow.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/app/AppStartFixture.h"
#include "tests/requests/SilentListener.h"
#include "tests/support/PageHold.h"

namespace vm {
namespace {

using test::AppStartTest;
using test::kLimitMs;
using test::kUpdateHost;
using test::MainBarUsable;
using test::PagesAsked;

TEST_F(AppStartTest, FirstStartShowsTheMainBarAndTheSplashThenTheManual) {
  ASSERT_EQ(Start(), StartupOutcome::Running);

  EXPECT_TRUE(QFile::exists(BaseFile("velmora/Velmora.mdb")));
  EXPECT_TRUE(QFile::exists(BaseFile("Lexomir/data/err4list.mdb")));
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_TRUE(DebugWindow::Instance().isVisible());
  EXPECT_TRUE(App().windows.MainOpen);
  EXPECT_TRUE(MainBar().isVisible());
  EXPECT_EQ(MainBarWindow(), &MainBar());
  EXPECT_TRUE(App().windows.SplashOpen);
  EXPECT_TRUE(SplashWindow::Instance().isVisible());

  // The manual is read from the test's server, as the web site's.
  App().env.WebSiteRoot = server_.Root();
  ASSERT_TRUE(WaitUntil([] { return !App().windows.SplashOpen; }, kLimitMs));
  BrowserControl* tab1 = frmBrowser().webMain();
  const QString manual = server_.Root() + "_htmls/VLM_manual.htm";
  ASSERT_TRUE(
      WaitUntil([&] { return tab1->HasLoaded(manual) && tab1->title() == u"Velmora 使用說明"_qs; },
                kLimitMs));
  EXPECT_TRUE(frmBrowser().isVisible());
  EXPECT_TRUE(MainBar().isVisible());
}

// The wait box as it was last painted on the screen: whether the body under
// its title strip holds the dark pixels of its text.
bool WaitTextPainted() {
  MessageWindow& box = MessageWindow::Instance();
  if (!box.isVisible() || !box.ProgressMode() || box.ShownText().trimmed().isEmpty()) return false;
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(box.winId()).toImage();
  int dark = 0;
  for (int y = 36; y < std::min(130, shot.height()); ++y)
    for (int x = 14; x < std::min(400, shot.width()); ++x)
      if (qGray(shot.pixel(x, y)) < 80) ++dark;
  return dark > 20;
}

// A server that accepts connections and never answers holds the start-up for
// one short limit: its later requests are not sent, message 1 tells the
// learner, the main bar comes up, and the wait box was painted with its text
// while the start-up waited.
TEST_F(AppStartTest, SilentServerStillReachesTheMainBarWithThePaintedWaitBox) {
  test::SilentListener silent;
  WriteDebugIni({"VLM_ServerUrlRoot=" + silent.Root(), "VLM_UpdaterUrlRoot=" + kUpdateHost});
  MessageWindow::QueueNextAnswer("OK");
  bool waitBoxPainted = false;
  QTimer grabber;
  QObject::connect(&grabber, &QTimer::timeout,
                   [&waitBoxPainted] { waitBoxPainted = waitBoxPainted || WaitTextPainted(); });
  grabber.start(5);

  ASSERT_EQ(Start(), StartupOutcome::Running);
  grabber.stop();
  EXPECT_EQ(shown_, QStringList{"1"});
  EXPECT_TRUE(waitBoxPainted);
  EXPECT_TRUE(App().windows.MainOpen);
  EXPECT_TRUE(MainBar().isVisible());
  EXPECT_EQ(App().env.StartupReach, StartupServerReach::NotStarting);
}

// Calls `react` whenever `watched` receives an event of `type`.
class EventWatch : public QObject {
 public:
  EventWatch(QObject* watched, QEvent::Type type, std::function<void()> react)
      : watched_(watched), type_(type), react_(std::move(react)) {
    watched_->installEventFilter(this);
  }
  ~EventWatch() override { watched_->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) react_();
    return false;
  }

 private:
  QObject* watched_;
  QEvent::Type type_;
  std::function<void()> react_;
};

// A server whose reachability page answers and whose other pages (or some of
// them) hang: the start-up gives up at the first request that fails, the
// news is asked only after the server answered (the reachability test, or
// the settings) and counts for nothing (the version is still asked after a
// slow news page), and the main bar is usable when the start-up returns. A
// start-up request that waits shows wait box 3001 (the upkeep's boxes all
// come before the news, so a box after a held news or version request is the
// wait's).
TEST_F(AppStartTest, HalfWorkingServerStillGivesAUsableMainBar) {
  const QString news = "p_publisher_news.asp", conn = "p_getconn.asp", version = "p_getversion.asp",
                settings = "p_getusersettings.asp";
  const struct {
    const char* what;
    QString pno;
    QStringList hanging;  // empty: every page but the reachability test
    QStringList asked;
    QStringList messages;
    bool waitBoxAfterHold;
  } cases[] = {
      {"no account, only the reachability test answers",
       "",
       {},
       {conn, news, conn, version},
       {"1"},
       true},
      {"no account, the version page hangs",
       "",
       {version},
       {conn, news, conn, version},
       {"1"},
       true},
      {"no account, the news page hangs",
       "",
       {news},
       {conn, news, conn, version, conn, version},
       {},
       true},
      {"account, only the reachability test answers",
       "20240001",
       {},
       {conn, settings},
       {"1"},
       false},
      {"account, the version page hangs",
       "20240001",
       {version},
       {conn, settings, news, conn, version},
       {"1"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startup_.reset();
    shown_.clear();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    App().env.OnlineTestTimeoutMs = 1000;
    App().env.RequestTotalTimeoutMs = 2000;
    App().env.SlowRequestNoticeMs = 20;
    standin::LocalServer half;
    ASSERT_TRUE(half.Start(0));
    half.SetVersion("vlm", ProgramVersionText());
    half.SetVersion("big", ProgramVersionText());
    WriteDebugIni({"VLM_ServerUrlRoot=" + half.Root(), "VLM_UpdaterUrlRoot=" + kUpdateHost});
    QDir().mkpath(BaseFile("velmora"));
    ReadWriteSetFile(BaseFile("velmora/setup.set"), "W", "Pno", c.pno);
    const std::unique_ptr<test::PageHold> hold =
        c.hanging.isEmpty() ? test::PageHold::AllBut(half, {conn})
                            : std::make_unique<test::PageHold>(half, c.hanging);
    // The box and the server's count of the held request race each other:
    // the box is judged when it goes, by then its request has ended, and a
    // held one ends only by running out of time, long after the server
    // counted it.
    bool waitBoxUp = false, waitBoxAfterHold = false;
    const QMetaObject::Connection watch =
        QObject::connect(&MessageWindow::Instance(), &MessageWindow::WaitBoxShown,
                         [&](const QString& id) { waitBoxUp = id == "3001"; });
    const EventWatch boxGone(&MessageWindow::Instance(), QEvent::Hide, [&] {
      if (waitBoxUp && hold->Held() > 0) waitBoxAfterHold = true;
      waitBoxUp = false;
    });
    MessageWindow::QueueNextAnswer("OK");

    ASSERT_EQ(Start(), StartupOutcome::Running);
    EXPECT_EQ(PagesAsked(half), c.asked);
    EXPECT_EQ(shown_, c.messages);
    EXPECT_TRUE(MainBarUsable());
    if (c.waitBoxAfterHold) EXPECT_TRUE(WaitUntil([&] { return waitBoxAfterHold; }, kLimitMs));
    QObject::disconnect(watch);
    MessageWindow::ClearNextAnswers();
    SplashWindow::Instance().Unload();
    if (App().windows.MainOpen) MainBar().Unload();
  }
}

// A server late on every page: each request of the start-up waits past the
// notice delay, and wait box 3001 shows once and stays up, through the
// installation's own check too, until the start-up's waiting has ended.
TEST_F(AppStartTest, LateServerShowsTheStartupWaitBoxOnceForTheWholeWait) {
  server_.AddAccount("20240001", "pass1234");
  QDir().mkpath(BaseFile("velmora"));
  ReadWriteSetFile(BaseFile("velmora/setup.set"), "W", "Pno", "20240001");
  App().env.SlowRequestNoticeMs = 20;
  const test::PageDelay late(server_, std::chrono::milliseconds(200));
  // The wait boxes shown and the box hidden, in order (the splash's
  // synchronisation shows its own after the start-up's).
  QStringList boxes;
  const QMetaObject::Connection watch =
      QObject::connect(&MessageWindow::Instance(), &MessageWindow::WaitBoxShown,
                       [&](const QString& id) { boxes << id; });
  const EventWatch boxGone(&MessageWindow::Instance(), QEvent::Hide, [&] { boxes << "hidden"; });

  ASSERT_EQ(Start(), StartupOutcome::Running);
  QObject::disconnect(watch);

  EXPECT_GE(PagesAsked(server_).size(), 5);
  EXPECT_EQ(boxes.count("3001"), 1);
  EXPECT_EQ(boxes.mid(0, 2), (QStringList{"3001", "hidden"})) << boxes.join(" ").toStdString();
  EXPECT_TRUE(shown_.isEmpty());
}

// Quitting with a row still to send against a server that takes connections
// and answers nothing: the upload asks the reachability test alone, the
// program ends, and the row stays new for the next run. (The quit runs in a
// process of its own: a program quits once.)
TEST_F(AppStartTest, QuitAgainstASilentServerAsksOnlyTheReachabilityTestAndKeepsTheRow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto quitAgainstSilentServer = [this] {
    server_.AddAccount("20240001", "pass1234");
    QDir().mkpath(BaseFile("velmora"));
    ReadWriteSetFile(BaseFile("velmora/setup.set"), "W", "Pno", "20240001");
    if (Start() != StartupOutcome::Running) ::_exit(2);
    {
      std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
      if (!db || !db->Exec("INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, "
                           "essaySId, haveHtm) VALUES ('99999999900001', 'N', 'Not sent yet.', "
                           "'2026-01-02', 'N', '0', '0', 'N')"))
        ::_exit(3);
    }
    standin::LocalServer silent;
    if (!silent.Start(0)) ::_exit(4);
    const std::unique_ptr<test::PageHold> hold = test::PageHold::AllBut(silent, {});
    App().env.ServerUrlRoot = silent.Root();
    App().env.OnlineTestTimeoutMs = 1000;
    MessageWindow::QueueNextAnswer("OK");
    QTimer::singleShot(0, [] { MainBar().imgMenu_Click(8); });
    const int code = RunProgramLoop();
    const QStringList asked = PagesAsked(silent);
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    const QVariant upload =
        db ? db->FirstField("SELECT upload FROM oksentence WHERE sentence = 'Not sent yet.'")
           : QVariant();
    std::fprintf(stderr, "loop %d, asked %s, upload %s\n", code, qPrintable(asked.join(',')),
                 qPrintable(upload.toString()));
    std::fflush(nullptr);
    ::_exit(code == 0 && asked == QStringList{"p_getconn.asp"} && upload == QVariant("N") ? 0 : 1);
  };
  EXPECT_EXIT(quitAgainstSilentServer(), ::testing::ExitedWithCode(0), "");
}

// Quitting from the main bar's menu (message 40 answered "OK") runs the
// close procedure, whose fade-out closes every window and ends the program's
// event loop, so main() returns.
TEST_F(AppStartTest, QuitFromTheMainBarEndsTheProgramLoop) {
  ASSERT_EQ(Start(), StartupOutcome::Running);
  MessageWindow::QueueNextAnswer("OK");
  QTimer::singleShot(0, [] { MainBar().imgMenu_Click(8); });

  EXPECT_EQ(RunProgramLoop(), 0);
  EXPECT_EQ(shown_, QStringList{"40"});
  EXPECT_FALSE(App().windows.MainOpen);
  EXPECT_FALSE(App().windows.SplashOpen);
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

// A newer version on the server: the learner's answers in the program's own
// message box decide whether the updater is started, and with what.
TEST_F(AppStartTest, NewerVersionReachesTheUpdaterWithItsArgumentVector) {
  struct Case {
    const char* what;
    QString vlm, big;
    QStringList answers;
    QStringList messages;
    StartupOutcome outcome;
    const char* updaterMode;  // nullptr: not started
  };
  const QString local = ProgramVersionText();
  const QString newer = QStringLiteral("9.10.1");  // update kind "1": updated in place
  const Case cases[] = {
      {"offered update, yes",
       newer,
       local,
       {"YES"},
       {"4"},
       StartupOutcome::UpdaterStarted,
       "vlm_updater"},
      {"mandatory reinstall, yes",
       newer,
       newer,
       {"YES"},
       {"47"},
       StartupOutcome::UpdaterStarted,
       "vlm_reinstaller"},
      {"mandatory reinstall, no",
       local,
       newer,
       {"NO", "OK"},
       {"47", "471"},
       StartupOutcome::ReinstallRefused,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startup_.reset();
    shown_.clear();
    started_.clear();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    server_.SetVersion("vlm", c.vlm);
    server_.SetVersion("big", c.big);
    for (const QString& answer : c.answers) MessageWindow::QueueNextAnswer(answer);

    EXPECT_EQ(Start(), c.outcome);
    EXPECT_EQ(shown_, c.messages);
    QList<QStringList> expected;
    if (c.updaterMode) expected << QStringList{UpdaterCopyPath(), c.updaterMode, kUpdateHost};
    EXPECT_EQ(started_, expected);
    EXPECT_FALSE(App().windows.SplashOpen);
    EXPECT_FALSE(MessageWindow::Instance().isVisible());
  }
}

// As root, the browser engine's sandbox would end the program once its first
// page opens: the program refuses to start instead, unless the sandbox was
// switched off (as this test program does).
TEST_F(AppStartTest, RootWithTheBrowserSandboxOnDoesNotStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  EXPECT_FALSE(PrepareBeforeApplication());
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  EXPECT_TRUE(PrepareBeforeApplication());
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", disable);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// EndProgramNow() outside any event loop only leaves the request (the
// start-up's waits still work); from the program's event loop it ends that
// loop, and main() returns.
TEST_F(AppStartTest, ProgramEndQuitsTheEventLoopCleanly) {
  EndProgramNow();
  EXPECT_TRUE(ProgramEndRequested());
  bool fired = false;
  QTimer::singleShot(20, [&fired] { fired = true; });
  EXPECT_TRUE(WaitUntil([&fired] { return fired; }, kLimitMs));

  QTimer::singleShot(0, [] { EndProgramNow(); });
  EXPECT_EQ(RunProgramLoop(), 0);
}

// From inside a wait (the start-up's, or one under the program's loop) the
// stack cannot unwind: the process ends where it is, at once and with
// success, instead of spinning in a wait for ever.
TEST_F(AppStartTest, ProgramEndInsideAWaitEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto endInsideAWait = [] {
    QTimer::singleShot(0, [] { EndProgramNow(); });
    WaitUntil([] { return false; });
  };
  EXPECT_EXIT(endInsideAWait(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        QTimer::singleShot(0, endInsideAWait);
        RunProgramLoop();
      },
      ::testing::ExitedWithCode(0), "");
}

// Settings saved while the server could not take them (the server offline,
// or its settings page failing) are the learner's last choice: the next
// online start sends them (met=w) instead of reading the server's older copy
// over them, and the learner's value stays.
TEST_F(AppStartTest, SettingsSavedWhileTheServerCouldNotTakeThemWinAtTheNextOnlineStart) {
  struct Case {
    const char* what;
    bool offline;  // else the settings page fails (HTTP 500)
  };
  const QString pno = QStringLiteral("20240001");
  for (const Case& c : {Case{"server offline", true}, Case{"settings page fails", false}}) {
    SCOPED_TRACE(c.what);
    startup_.reset();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    standin::LocalServer server;
    ASSERT_TRUE(server.Start(0));
    server.SetVersion("vlm", ProgramVersionText());
    server.SetVersion("big", ProgramVersionText());
    ASSERT_TRUE(server.AddAccount(pno, "pass1234"));
    std::atomic<bool> settingsPageFails{false};
    server.SetBeforeAnswer([&settingsPageFails](const QString& page) {
      if (settingsPageFails && page == QLatin1String("p_getusersettings.asp"))
        throw std::runtime_error("settings store unavailable");
    });
    WriteDebugIni({"VLM_ServerUrlRoot=" + server.Root(), "VLM_UpdaterUrlRoot=" + kUpdateHost});
    QDir(BaseFile("velmora")).removeRecursively();
    QDir().mkpath(BaseFile("velmora"));
    const QString setupFile = BaseFile("velmora/setup.set");
    ReadWriteSetFile(setupFile, "W", "Pno", pno);
    ASSERT_EQ(Start(), StartupOutcome::Running);
    frmSetup& setup = SetupWindow();
    // The server's copy: the settings as they are (預設).
    setup.ShowSetup();
    setup.picButtons_Click(frmSetup::kSave);
    ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
    ASSERT_TRUE(server.StoredSettings(pno).contains("$FontSize:MIDDLE$"));

    // The learner chooses 較大 while the server cannot take it.
    if (c.offline)
      server.SetServerOnline(false);
    else
      settingsPageFails = true;
    setup.ShowSetup();
    setup.optFontSize(0)->setChecked(true);
    setup.picButtons_Click(frmSetup::kSave);
    ASSERT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
    EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "FontSize"), "BIG");
    EXPECT_TRUE(server.StoredSettings(pno).contains("$FontSize:MIDDLE$"));

    // The next start finds the server well again.
    server.SetServerOnline(true);
    settingsPageFails = false;
    SplashWindow::Instance().Unload();
    MainBar().Unload();
    startup_.reset();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    server.ClearReceived();
    ASSERT_EQ(Start(), StartupOutcome::Running);

    EXPECT_EQ(App().account.FontSize, "BIG");
    EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "FontSize"), "BIG");
    EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "SettingsNotSent"), "N");
    EXPECT_TRUE(server.StoredSettings(pno).contains("$FontSize:BIG$"));
    EXPECT_EQ(server.ReceivedCount("p_getusersettings.asp"), 1);
    const std::optional<standin::FormRequest> sent = server.LastReceived("p_getusersettings.asp");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->Value("met"), "w");
    SplashWindow::Instance().Unload();
    MainBar().Unload();
  }
}

}  // namespace
}  // namespace vm
