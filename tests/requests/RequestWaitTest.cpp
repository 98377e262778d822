#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QTimer>
#include <set>
#include <thread>

#include "platform/CurlTransfer.h"
#include "platform/HttpClient.h"
#include "startup/ServerRequest.h"
#include "startup/Prompts.h"
#include "startup/ServerRequests.h"
#include "tests/requests/RequestTest.h"
#include "tests/requests/SilentListener.h"

namespace vm::test {
namespace {

using RequestWait = RequestTest;

// A server of the test that keeps its connections open between requests
// (as a real server does) and notes the client port of each request.
class KeepAliveServer {
 public:
  KeepAliveServer() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> guard(lock_);
      ports_.insert(request.remote_port);
      ++requests_;
      response.set_content("OK_fine#", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~KeepAliveServer() {
    CloseIdleConnections();
    server_.stop();
    thread_.join();
  }
  QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
  int Connections() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(ports_.size());
  }
  int Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::set<int> ports_;
  int requests_ = 0;
};

TEST_F(RequestWait, EventsRunWhileARequestWaits) {
  SilentListener silent;
  App().env.ServerUrlRoot = App().env.ACServerRoot = silent.Root();
  App().env.RequestTotalTimeoutMs = 400;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);
  // The request still returns its answer to the code that asked.
  EXPECT_EQ(GetServerByRegId("s1"), kConnectFailed);
  EXPECT_GT(ticks, 3);
}

TEST_F(RequestWait, RepliesOverThirtyTwoMegabytesFail) {
  const QByteArray atCap(kMaxReplyBytes, 'x');
  const struct {
    const char* what;
    QByteArray reply;
    bool ok;
  } cases[] = {
      {"exactly the cap", atCap, true},
      {"one byte more", atCap + "y", false},
  };
  for (const auto& c : cases) {
    server.Answer("big.asp", c.reply);
    const HttpReply reply = HttpClient::Post(server.Root() + "big.asp", "key=x");
    EXPECT_EQ(reply.ok, c.ok) << c.what;
    EXPECT_EQ(reply.body.size(), c.ok ? c.reply.size() : 0) << c.what;
  }
}

TEST_F(RequestWait, RequestsOneAfterTheOtherShareOneConnection) {
  KeepAliveServer keepAlive;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(HttpClient::Post(keepAlive.Root() + "p_getconn.asp", "key=x").ok);
  }
  EXPECT_EQ(keepAlive.Requests(), 4);
  EXPECT_EQ(keepAlive.Connections(), 1);
}

// The reachability test has its own short limit, however long the limit of
// the other requests is. In a start-up, its "no" (or its failure) makes the
// later requests fail without being sent; its "yes" alone does not lift the
// short limit, only an answer to another request does.
TEST_F(RequestWait, StartupSkipsItsRequestsOnceTheServerWasFoundOffline) {
  SilentListener silent;
  Environment& env = App().env;
  env.RequestConnectTimeoutMs = 60000;
  env.RequestTotalTimeoutMs = 60000;
  env.OnlineTestTimeoutMs = 300;
  server.Answer("p_getversion.asp", "1.2.3");
  const struct {
    const char* what;
    QString firstRoot;
    bool online;
    StartupServerReach afterTest;
    int versionRequests;
  } cases[] = {
      {"silent server", silent.Root(), false, StartupServerReach::Offline, 0},
      {"server down", ClosedPortRoot(), false, StartupServerReach::Offline, 0},
      {"server answers", server.Root(), true, StartupServerReach::Unknown, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = server.Count("p_getversion.asp");
    {
      const StartupRequests startup;
      env.ServerUrlRoot = c.firstRoot;
      EXPECT_EQ(IsServerOnline(), c.online);
      EXPECT_EQ(env.StartupReach, c.afterTest);
      env.ServerUrlRoot = server.Root();
      EXPECT_EQ(GetServerVersion("vlm"), c.versionRequests ? "1.2.3" : kConnectFailed);
      EXPECT_EQ(server.Count("p_getversion.asp") - before, c.versionRequests);
      if (c.online) EXPECT_EQ(env.StartupReach, StartupServerReach::Online);
    }
    // After the start-up, requests go as always.
    EXPECT_EQ(env.StartupReach, StartupServerReach::NotStarting);
    EXPECT_EQ(GetServerVersion("vlm"), "1.2.3");
  }
}

// A server whose reachability page answers and whose other pages hang: until
// it has answered a real request, a start-up request waits no longer than
// the reachability test, and the first one that fails ends the start-up's
// requests. The news is optional: its failure changes nothing, and the
// version is still asked.
TEST_F(RequestWait, StartupGivesUpAtTheFirstRequestThatFails) {
  FakeServer half;
  half.Answer("p_getconn.asp", "ONLINE 2024-05-03 14:05:09");
  half.Answer("p_getversion.asp", "1.2.3");
  half.Hang("p_getusersettings.asp");
  half.Hang("p_publisher_news.asp");
  Environment& env = App().env;
  env.ServerUrlRoot = half.Root();
  env.RequestConnectTimeoutMs = 60000;
  env.RequestTotalTimeoutMs = 60000;
  env.OnlineTestTimeoutMs = 300;
  App().account.UserPno = "20240001";
  {
    const StartupRequests startup;
    EXPECT_EQ(CheckPublisherNews({}), QString());
    EXPECT_EQ(env.StartupReach, StartupServerReach::Unknown);
    EXPECT_EQ(GetServerVersion("vlm"), "1.2.3");
    EXPECT_EQ(env.StartupReach, StartupServerReach::Online);
  }
  {
    const StartupRequests startup;
    SyncUserSettings(App().account.UserPno, "r");
    EXPECT_EQ(env.StartupReach, StartupServerReach::Offline);
    EXPECT_EQ(GetServerVersion("vlm"), kConnectFailed);
    EXPECT_EQ(CheckPublisherNews({}), QString());
  }
  EXPECT_EQ(half.ReceivedPages(), (QStringList{"p_publisher_news.asp", "p_getconn.asp", "p_getversion.asp",
                                       "p_getconn.asp", "p_getusersettings.asp"}));
}

// The start-up's requests share one budget, whatever limit each has of its
// own: after the server's first real answer a hanging page waits only for
// what is left of it, and once it is spent nothing more is sent and the
// start-up counts the server offline. The budget of a run inside the
// start-up can only shorten it; a window the learner works in (the campus
// login) asks outside it.
TEST_F(RequestWait, StartupRequestsTogetherKeepToOneBudget) {
  FakeServer half;
  half.Answer("p_getconn.asp", "ONLINE 2024-05-03 14:05:09");
  half.Answer("p_getversion.asp", "1.2.3");
  half.Hang("p_sync_checksum.asp");
  Environment& env = App().env;
  env.ServerUrlRoot = half.Root();
  env.RequestConnectTimeoutMs = env.RequestTotalTimeoutMs = 60000;
  env.OnlineTestTimeoutMs = 60000;
  env.StartupRequestBudgetMs = 800;
  QElapsedTimer took;
  took.start();
  {
    const StartupRequests startup;
    EXPECT_EQ(GetServerVersion("vlm"), "1.2.3");
    EXPECT_EQ(env.StartupReach, StartupServerReach::Online);
    {
      const RequestBudgetsAside login;
      EXPECT_EQ(RequestBudget::Left(), std::nullopt);
    }
    {
      const RequestBudget run(60000);
      EXPECT_LE(RequestBudget::Left().value_or(60000), 800);
      EXPECT_EQ(SendServerRequest(half.Root() + "p_sync_checksum.asp"), std::nullopt);
    }
    EXPECT_EQ(RequestBudget::Left(), 0);
    EXPECT_EQ(GetServerVersion("big"), kConnectFailed);
    EXPECT_EQ(env.StartupReach, StartupServerReach::Offline);
  }
  EXPECT_LT(took.elapsed(), 30000);
  EXPECT_EQ(RequestBudget::Left(), std::nullopt);
  EXPECT_EQ(half.ReceivedPages(),
            (QStringList{"p_getconn.asp", "p_getversion.asp", "p_sync_checksum.asp"}));
}

// A slow request shows the wait box in force after the notice delay and
// closes it when it ends; a quick one shows nothing, and without a wait box
// in force nothing is shown.
TEST_F(RequestWait, SlowRequestShowsTheWaitBoxInForceUntilItEnds) {
  FakeServer half;
  half.Answer("p_getversion.asp", "1.2.3");
  half.Hang("p_publisher_news.asp");
  Environment& env = App().env;
  env.ServerUrlRoot = half.Root();
  env.RequestTotalTimeoutMs = 1000;
  env.SlowRequestNoticeMs = 50;
  ScriptedPrompts prompts;
  SetPromptHost(&prompts);
  SendServerRequest(half.Root() + "p_publisher_news.asp");
  EXPECT_TRUE(prompts.progress.isEmpty());
  {
    const SlowRequestNotice notice("3001");
    {
      const SlowRequestNotice none{QString()};
      SendServerRequest(half.Root() + "p_publisher_news.asp");
    }
    EXPECT_TRUE(prompts.progress.isEmpty());
    SendServerRequest(half.Root() + "p_publisher_news.asp");
    EXPECT_EQ(prompts.progress, QStringList{"3001"});
    EXPECT_FALSE(prompts.progressOpen);
    env.SlowRequestNoticeMs = 60000;
    EXPECT_EQ(SendServerRequest(half.Root() + "p_getversion.asp"), "1.2.3");
    EXPECT_EQ(prompts.progress, QStringList{"3001"});
  }
  EXPECT_TRUE(App().wait.SlowRequestWaitId.isEmpty());
  SetPromptHost(nullptr);
}

}  // namespace
}  // namespace vm::test
