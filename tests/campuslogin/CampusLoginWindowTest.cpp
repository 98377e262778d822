#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "account/CampusCert.h"
#include "platform/SecretBox.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SetFileLines.h"
#include "tests/campuslogin/CampusLoginFixture.h"
#include "tests/requests/FakeServer.h"
#include "tests/support/PageHold.h"

namespace vm::test {
namespace {

const QString kNotYetKnown = QStringLiteral(u"* 尚未取得 *");
const QString kLookupFailed = QStringLiteral(u"* 無法正確取得 *");

// A session of the window the start-up would see end: both flags read back.
struct Outcome {
  bool done;
  bool ok;
};
Outcome Flags() { return {App().wait.CloudLoginDone, App().account.CloudLoginOk}; }

TEST_F(CampusLoginTest, FirstLoginSetsThePasswordAndTheNextStartLogsInFromTheRememberedFile) {
  Open();
  EXPECT_EQ(serverShown(), kNotYetKnown);
  EXPECT_TRUE(HasFocusSoon("txtLogin"));

  TypeLogin("student01");
  PressEnterInLogin();
  EXPECT_EQ(prompts_.progress, QStringList{"10001"});
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(server_->LastReceived("p_server_get.asp")->Value("regId"), "student01");
  EXPECT_EQ(serverShown(), server_->HostPort());
  EXPECT_TRUE(label("lblACServer")->styleSheet().contains("rgb(0, 0, 192)"));
  EXPECT_TRUE(HasFocusSoon("txtPassword"));
  EXPECT_TRUE(OnScreen());

  LoginWithPassword("abc123");
  EXPECT_EQ(prompts_.messages, QStringList{"2977/0"});
  EXPECT_TRUE(prompts_.parked.value(0));
  EXPECT_TRUE(Flags().done);
  EXPECT_TRUE(Flags().ok);
  EXPECT_FALSE(window().isVisible());
  EXPECT_TRUE(box("txtPassword")->text().isEmpty());
  EXPECT_EQ(App().account.UserPno, "student01");
  EXPECT_EQ(App().env.ServerUrlRoot, "http://" + server_->HostPort() + "/");
  EXPECT_EQ(App().env.UpdaterUrlRoot, server_->HostPort() + "/update");

  // Server, login and the password sealed: it never stands in the file in clear.
  const QByteArray file = CertBytes();
  EXPECT_FALSE(file.contains("abc123"));
  EXPECT_TRUE(file.endsWith("\r\n"));
  const QStringList lines = ReadSetFileLines(certPath());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], server_->HostPort());
  EXPECT_EQ(lines[1], "student01");
  EXPECT_TRUE(IsProtectedSecret(lines[2]));
  EXPECT_EQ(UnprotectSecret(lines[2]), "abc123");

  // The next start: everything comes from the file, no look-up is asked for.
  prompts_.messages.clear();
  App().env.ServerUrlRoot.clear();
  Open();
  EXPECT_EQ(serverShown(), server_->HostPort());
  EXPECT_EQ(box("txtLogin")->text(), "student01");
  EXPECT_EQ(box("txtPassword")->text(), "abc123");
  ClickButton(0);
  EXPECT_TRUE(prompts_.messages.isEmpty());
  EXPECT_EQ(Asked("p_server_get.asp"), 1);
  EXPECT_TRUE(Flags().ok);
  EXPECT_TRUE(Flags().done);
  EXPECT_EQ(App().env.ServerUrlRoot, "http://" + server_->HostPort() + "/");
}

// The account-management server answers the look-up late: the window is
// parked meanwhile and comes back with the focus where Enter put it.
TEST_F(CampusLoginTest, SlowLookUpStartedByEnterLeavesTheFocusInThePasswordBox) {
  server_->SetBeforeAnswer([](const QString& page) {
    if (page == "p_server_get.asp") std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  Open();
  TypeLogin("student01");
  PressEnterInLogin();
  EXPECT_EQ(serverShown(), server_->HostPort());
  ASSERT_TRUE(IsActiveSoon());
  EXPECT_TRUE(box("txtPassword")->hasFocus());
  EXPECT_FALSE(box("txtLogin")->hasFocus());
}

// The server knows the login and the password "right123" of student02.
struct RefusedCase {
  const char* name;
  QString login;
  QString password;
  bool serverKnown;   // vlqcert.set names the server
  bool serverDown;    // the server stops before the login
  QString message;    // "id/caption kind"
  int loginRequests;  // requests that reached p_getlogin.asp
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedLoginTest : public CampusLoginTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLoginTest, KeepsTheWindowOpenWithItsFields) {
  const RefusedCase& c = GetParam();
  ASSERT_TRUE(server_->AddCampusLogin("student02"));
  ASSERT_EQ(CloudLogin("student02", "right123", server_->HostPort()), "SET_");

  const QByteArray server = c.serverKnown ? server_->HostPort().toLatin1() : QByteArray();
  WriteCert(server + "\r\n" + c.login.toLatin1() + "\r\n");
  prompts_.messages.clear();
  prompts_.parked.clear();
  server_->ClearReceived();
  if (c.serverDown) server_->Stop();
  Open();
  LoginWithPassword(c.password);

  EXPECT_EQ(prompts_.messages, QStringList{c.message});
  EXPECT_TRUE(prompts_.parked.value(0));
  EXPECT_EQ(Asked("p_getlogin.asp"), c.loginRequests);
  EXPECT_FALSE(Flags().done);
  EXPECT_FALSE(Flags().ok);
  EXPECT_TRUE(OnScreen());
  EXPECT_TRUE(window().isEnabled());
  EXPECT_EQ(box("txtLogin")->text(), c.login);
  EXPECT_EQ(box("txtPassword")->text(), c.password);
  EXPECT_EQ(serverShown(), c.serverKnown ? QString(server) : kNotYetKnown);
  if (c.serverDown) {
    // The second try went to the "/serverside" path; the file keeps the server.
    EXPECT_EQ(App().env.ServerUrlRoot, "http://" + QString(server) + "/serverside/");
    EXPECT_TRUE(CertBytes().startsWith(server + "\r\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedLoginTest,
    ::testing::Values(
        RefusedCase{"EmptyLogin", "", "right123", true, false, "26/0", 0},
        RefusedCase{"ThreeCharacters", "student02", "abc", true, false, "27/0", 0},
        RefusedCase{"ThirteenCharacters", "student02", "abcdefghijklm", true, false, "27/0", 0},
        RefusedCase{"FourCharactersAreSent", "student02", "abcd", true, false, "32/0", 1},
        RefusedCase{"TwelveCharactersAreSent", "student02", "abcdefghijkl", true, false, "32/0", 1},
        RefusedCase{"NoServerKnown", "student02", "right123", false, false, "29851/0", 0},
        RefusedCase{"UnknownLogin", "nobody", "right123", true, false, "31/0", 1},
        RefusedCase{"ServerDown", "student02", "right123", true, true, "2984/1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A campus server that answers its reachability test only once the wait box
// shows and whose login page hangs: the window is parked and wait box 10001
// shows while the login waits, once for the whole login, however many of its
// requests are slow; a login that ran out of time (its budget, here) is not
// tried again under "/serverside"; the learner is told and may try again.
TEST_F(CampusLoginTest, HangingLoginPageShowsTheWaitBoxAndIsNotAskedTwice) {
  WriteCert(server_->HostPort().toLatin1() + "\r\nstudent01\r\n");
  App().env.RequestTotalTimeoutMs = App().env.OnlineTestTimeoutMs = 20000;
  App().env.CampusWaitBudgetMs = 3000;
  App().env.SlowRequestNoticeMs = 20;
  const PageHold hold(*server_, [this](const QString& page, int) {
    if (page == "p_getconn.asp") EXPECT_TRUE(prompts_.WaitBoxShownSoon());
    return page == "p_getlogin.asp";
  });
  Open();
  LoginWithPassword("abc123");

  EXPECT_EQ(prompts_.progress, QStringList{"10001"});
  EXPECT_EQ(prompts_.closed, 1);
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(prompts_.messages, QStringList{"2984/1"});
  EXPECT_EQ(hold.Held(), 1);
  EXPECT_EQ(App().env.ServerUrlRoot, "http://" + server_->HostPort() + "/");
  EXPECT_FALSE(Flags().done);
  EXPECT_TRUE(OnScreen());
  EXPECT_TRUE(App().wait.SlowRequestWaitId.isEmpty());
}

// Each wait of the window ends on its own budget, however long the server's
// requests could wait: the look-up and the login (its reachability test and
// its login page) against a server that answers nothing. The requests here
// could each wait 20 s, the window's waits get 1 s.
struct HangingCase {
  const char* name;
  QString page;  // the page that never answers
  bool lookUp;   // the look-up waits (else the login)
};

void PrintTo(const HangingCase& c, std::ostream* out) { *out << c.name; }

class HangingServerTest : public CampusLoginTest,
                          public ::testing::WithParamInterface<HangingCase> {};

TEST_P(HangingServerTest, EndsTheWaitBoxWithinItsBudgetWithMessage2984) {
  const HangingCase& c = GetParam();
  constexpr int kRequestLimitMs = 20000;
  Environment& env = App().env;
  env.RequestConnectTimeoutMs = env.RequestTotalTimeoutMs = env.OnlineTestTimeoutMs =
      kRequestLimitMs;
  env.CampusWaitBudgetMs = 1000;
  env.SlowRequestNoticeMs = 20;
  if (!c.lookUp) WriteCert(server_->HostPort().toLatin1() + "\r\nstudent01\r\n");
  const PageHold hold(*server_, {c.page});
  Open();
  QElapsedTimer waited;
  waited.start();
  if (c.lookUp) {
    TypeLogin("student01");
    PressEnterInLogin();
  } else {
    LoginWithPassword("abc123");
  }

  EXPECT_LT(waited.elapsed(), kRequestLimitMs / 2);
  EXPECT_EQ(hold.Held(), 1);
  EXPECT_EQ(prompts_.progress, QStringList{"10001"});
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(prompts_.messages, QStringList{"2984/1"});
  EXPECT_FALSE(Flags().done);
  EXPECT_TRUE(OnScreen());
}

INSTANTIATE_TEST_SUITE_P(Waits, HangingServerTest,
                         ::testing::Values(HangingCase{"LookUp", "p_server_get.asp", true},
                                           HangingCase{"ReachabilityTest", "p_getconn.asp", false},
                                           HangingCase{"LoginPage", "p_getlogin.asp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookupCase {
  const char* name;
  QString login;
  QString hostOnServer;  // the campus host the server names for the login
  bool serverDown;
  QString message;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class FailedLookupTest : public CampusLoginTest,
                         public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FailedLookupTest, MarksTheServerAndRefusesTheLoginUntilALookUpSucceeds) {
  const LookupCase& c = GetParam();
  if (!c.hostOnServer.isEmpty()) {
    ASSERT_TRUE(server_->AddCampusLogin(c.login, c.hostOnServer));
  }
  if (c.serverDown) server_->Stop();
  Open();
  TypeLogin(c.login);
  PressEnterInLogin();

  EXPECT_EQ(prompts_.messages, QStringList{c.message});
  EXPECT_TRUE(prompts_.parked.value(0));
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(serverShown(), kLookupFailed);
  EXPECT_TRUE(label("lblACServer")->styleSheet().contains("rgb(255, 0, 0)"));
  EXPECT_TRUE(HasFocusSoon("txtLogin"));
  EXPECT_TRUE(OnScreen());

  // Leaving the box again without typing asks nothing; the login is refused.
  box("txtPassword")->setFocus(Qt::TabFocusReason);
  LetEventsRun();
  EXPECT_EQ(prompts_.progress.size(), 1);
  LoginWithPassword("right123");
  EXPECT_EQ(prompts_.messages.value(1), "29851/0");
  EXPECT_EQ(Asked("p_getlogin.asp"), 0);
  EXPECT_FALSE(Flags().done);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, FailedLookupTest,
    ::testing::Values(
        LookupCase{"UnknownLogin", "nobody", "", false, "29851/0"},
        LookupCase{"ServerDown", "student01", "", true, "2984/1"},
        LookupCase{"BlankInHost", "student03", "campus one.example", false, "2984/1"},
        LookupCase{"CommandInHost", "student04", "evil.example;reboot", false, "2984/1"},
        LookupCase{"AddressAsHost", "student05", "http://evil.example/", false, "2984/1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CampusLoginTest, LookUpRunsOnlyAfterTheLoginWasTyped) {
  Open();
  PressEnterInLogin();  // nothing typed: the focus moves, nothing is asked
  EXPECT_TRUE(HasFocusSoon("txtPassword"));
  EXPECT_EQ(Asked("p_server_get.asp"), 0);

  // A key the filter drops still counts as typing.
  box("txtLogin")->setFocus(Qt::MouseFocusReason);
  TypeLogin(" ");
  EXPECT_TRUE(box("txtLogin")->text().isEmpty());
  PressEnterInLogin();
  EXPECT_EQ(Asked("p_server_get.asp"), 1);

  // Login clicked while the typed login still holds the focus: the look-up
  // runs first, then the login.
  box("txtPassword")->setText("abc123");
  box("txtLogin")->setFocus(Qt::MouseFocusReason);
  TypeLogin("student01");
  ClickButton(0);
  EXPECT_EQ(Asked("p_server_get.asp"), 2);
  EXPECT_EQ(server_->LastReceived("p_server_get.asp")->Value("regId"), "student01");
  EXPECT_TRUE(Flags().ok);
}

TEST_F(CampusLoginTest, ServersideRetryKeepsThePathInTheRootsButNotInTheFile) {
  FakeServer campus;
  campus.Answer("serverside/p_getconn.asp", "ONLINE_2024-05-03 14:05:09");
  campus.Answer("serverside/p_getlogin.asp", "OK_");
  const QString host = "127.0.0.1:" + QString::number(campus.Port());
  WriteCert(host.toLatin1() + "\r\nstudent01\r\n");
  Open();
  LoginWithPassword("abcd1234");

  EXPECT_TRUE(Flags().ok);
  EXPECT_EQ(campus.Count("p_getconn.asp"), 1);
  EXPECT_EQ(App().env.ServerUrlRoot, "http://" + host + "/serverside/");
  EXPECT_EQ(App().env.UpdaterUrlRoot, host + "/serverside/update");
  EXPECT_EQ(ReadSetFileLines(certPath()).value(0), host);
}

// How a session ends; each path must end the start-up's wait.
struct CloseCase {
  const char* name;
  std::function<void(CampusLoginTest&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ClosePathTest : public CampusLoginTest, public ::testing::WithParamInterface<CloseCase> {
 public:
  void Click(int index) { ClickButton(index); }
  void Type(const QString& login, const QString& password) {
    TypeLogin(login);
    PressEnterInLogin();
    LoginWithPassword(password);
  }
  RecordingPrompts& Prompts() { return prompts_; }
};

TEST_P(ClosePathTest, EndsTheStartupWaitWithoutALogin) {
  Open();
  EXPECT_FALSE(Flags().done);  // shown without being modal
  // The close comes from the event loop while the start-up waits.
  QTimer::singleShot(0, [this] { GetParam().close(*this); });
  ASSERT_TRUE(WaitUntil([] { return App().wait.CloudLoginDone; }, kLimitMs));
  EXPECT_FALSE(Flags().ok);
  EXPECT_FALSE(window().isVisible());
  EXPECT_FALSE(window().IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ClosePathTest,
    ::testing::Values(
        CloseCase{"ExitButton",
                  [](CampusLoginTest& t) { static_cast<ClosePathTest&>(t).Click(1); }},
        CloseCase{"WindowManager", [](CampusLoginTest&) { frmVLQLogin::Instance().close(); }},
        CloseCase{"UnloadByTheProgram", [](CampusLoginTest&) { frmVLQLogin::Instance().Unload(); }},
        // Closed while the first-login message waits: the login does not
        // go on to report success.
        CloseCase{"WindowManagerDuringFirstLoginMessage",
                  [](CampusLoginTest& t) {
                    auto& test = static_cast<ClosePathTest&>(t);
                    test.Prompts().onMessage = [](const QString&) {
                      frmVLQLogin::Instance().close();
                    };
                    test.Type("student01", "abc123");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm::test
