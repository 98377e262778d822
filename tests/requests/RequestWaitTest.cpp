#include <gtest/gtest.h>
#include <httplib.h>

#include <QTimer>
#include <set>
#include <thread>

#include "platform/CurlTransfer.h"
#include "platform/HttpClient.h"
#include "startup/ServerRequest.h"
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
// the other requests is; in a start-up, the first request that finds no
// server makes the later ones fail without being sent.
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
    StartupServerReach reach;
    int versionRequests;
  } cases[] = {
      {"silent server", silent.Root(), StartupServerReach::Offline, 0},
      {"server down", ClosedPortRoot(), StartupServerReach::Offline, 0},
      {"server answers", server.Root(), StartupServerReach::Online, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = server.Count("p_getversion.asp");
    {
      const StartupRequests startup;
      env.ServerUrlRoot = c.firstRoot;
      EXPECT_EQ(IsServerOnline(), c.reach == StartupServerReach::Online);
      EXPECT_EQ(env.StartupReach, c.reach);
      env.ServerUrlRoot = server.Root();
      EXPECT_EQ(GetServerVersion("vlm"), c.versionRequests ? "1.2.3" : kConnectFailed);
      EXPECT_EQ(server.Count("p_getversion.asp") - before, c.versionRequests);
    }
    // After the start-up, requests go as always.
    EXPECT_EQ(env.StartupReach, StartupServerReach::NotStarting);
    EXPECT_EQ(GetServerVersion("vlm"), "1.2.3");
  }
}

}  // namespace
}  // namespace vm::test
