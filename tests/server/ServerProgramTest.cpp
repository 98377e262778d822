// The server program itself, as users start it, under what once took it past
// a gigabyte or shut everyone out: what it holds is read from /proc while it
// runs, and a normal client beside the load must still be answered.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "standins/server/PageTable.h"
#include "standins/server/PasswordThrottle.h"
#include "tests/support/Sanitizer.h"

namespace vm::test {
namespace {

constexpr char kKey[] = "programkey";

// velmora-server with the demo account, on a port of its choosing and a data
// file of its own.
class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // VELMORA_SERVER_PROGRAM in the environment runs another build of it.
    const QString program = qEnvironmentVariableIsSet("VELMORA_SERVER_PROGRAM")
                                ? qEnvironmentVariable("VELMORA_SERVER_PROGRAM")
                                : QStringLiteral(VELMORA_SERVER_PROGRAM);
    process_.start(program, {"--port", "0", "--key", kKey, "--data", dir_.filePath("server.sqlite"),
                             "--demo"});
    ASSERT_TRUE(process_.waitForStarted(30000));
    // It names its port when it listens, after the line about the demo account.
    static const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)/");
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(output_))).hasMatch() &&
           process_.waitForReadyRead(30000))
      output_ += process_.readAllStandardOutput();
    ASSERT_TRUE(match.hasMatch()) << output_.constData();
    port_ = match.captured(1).toInt();
  }
  void TearDown() override {
    process_.terminate();
    if (!process_.waitForFinished(30000)) process_.kill();
  }

  // A line of the server's /proc/<pid>/status ("VmHWM": its peak resident
  // memory) in megabytes.
  double StatusMegabytes(const QByteArray& name) const {
    QFile status(QString("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith(name + ":"))
        return line.mid(name.size() + 1).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
  }

  // Sends `request` whole from 127.0.0.1 on a connection of its own and reads
  // the answer until the server closes it, at most `limitMs`: its status, 0
  // when none came. The body after the head goes to `body`.
  int Exchange(const QByteArray& request, int limitMs = 30000, QByteArray* body = nullptr) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) ==
            request.size()) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
      char buffer[4096];
      for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, got);
      }
    }
    ::close(fd);
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/1.1 ") || headEnd < 0) return 0;
    if (body) *body = reply.mid(headEnd + 4);
    return reply.mid(9, 3).toInt();
  }

  // A POST of `body` to `page` with the extra header lines `headers`.
  static QByteArray PostRequest(const QByteArray& page, const QByteArray& body,
                                const QByteArray& headers = {}) {
    return "POST /" + page + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
  }

  // The normal client's request: the connection test, answered "ONLINE".
  bool ConnectionTestAnswered(int limitMs) const {
    QByteArray body;
    return Exchange(PostRequest("p_getconn.asp", QByteArray("key=") + kKey), limitMs, &body) ==
               200 &&
           body.startsWith("ONLINE");
  }

  QTemporaryDir dir_;
  QProcess process_;
  QByteArray output_;
  int port_ = 0;
};

TEST_F(ServerProgramTest, ThirtyTwoPasswordChecksAtOnceKeepTheServerSmall) {
  // Each check takes 64 MB while it runs: 32 at once once took the server
  // to 1.3 GB. All are answered; the server's peak stays under 300 MB.
  constexpr int kChecks = 32;
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kChecks; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port_);
      client.set_read_timeout(60, 0);
      const std::string body =
          std::string("key=") + kKey + "&pno=12345678&pw=wrong" + std::to_string(c);
      auto reply = client.Post("/p_getauthwithpw.asp", body, "application/x-www-form-urlencoded");
      if (reply && reply->body == "ERR_WRONG_PASSWORD") ++wrong;
    });
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(wrong, kChecks);
  const double peak = StatusMegabytes("VmHWM");
  RecordProperty("peak_MB", static_cast<int>(peak));
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 300);
}

TEST_F(ServerProgramTest, ThreeHundredWrongPasswordsAtOnceLeaveANormalClientServed) {
  // Each check once held its serving thread through its back-off and its hash
  // turn: 300 at once from the program's own address, twice each, held all of
  // them, and normal requests went unanswered for ten seconds. Every
  // request of the normal client beside them is answered (its times are in
  // the server load benchmark). A password post is answered or, while too
  // many connections wait at once, turned away unanswered by the server's
  // guard (how many depends on the machine's speed); none gets an error.
  constexpr int kPosts = 300;
  constexpr int kMostNormalRequests = 3000;
  // The account's back-off has begun: each check comes after its failures.
  for (int n = 0; n <= standin::PasswordThrottle::kFreeFailures; ++n) {
    QByteArray body;
    ASSERT_EQ(Exchange(PostRequest("p_getauthwithpw.asp", QByteArray("key=") + kKey +
                                                              "&pno=12345678&pw=first" +
                                                              QByteArray::number(n)),
                       30000, &body),
              200);
    ASSERT_EQ(body, "ERR_WRONG_PASSWORD");
  }
  std::atomic<int> postsAnswered{0};
  std::atomic<int> postsFailed{0};
  std::atomic<int> postsLeft{kPosts};
  std::vector<std::thread> posts;
  for (int c = 0; c < kPosts; ++c)
    posts.emplace_back([&, c] {
      // Twice: the second comes once the failures of the first are in.
      for (int n = 0; n < 2; ++n) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(90, 0);
        const std::string body = std::string("key=") + kKey + "&pno=12345678&pw=wrong" +
                                 std::to_string(c) + "x" + std::to_string(n);
        auto reply = client.Post("/p_getauthwithpw.asp", body, "application/x-www-form-urlencoded");
        if (reply && reply->status == 200) ++postsAnswered;
        if (reply && reply->status != 200) ++postsFailed;
      }
      --postsLeft;
    });
  int normalRequests = 0;
  int lost = 0;
  // The program's requests give up after ten seconds.
  while (postsLeft > 0 && normalRequests < kMostNormalRequests) {
    ++normalRequests;
    if (!ConnectionTestAnswered(10000)) ++lost;
  }
  for (std::thread& post : posts) post.join();
  RecordProperty("normal_requests", normalRequests);
  EXPECT_GT(normalRequests, 0);
  RecordProperty("password_posts_answered", postsAnswered.load());
  if (!test::kUnderAddressSanitizer) EXPECT_EQ(lost, 0) << "of " << normalRequests;
  EXPECT_GT(postsAnswered, 0);
  EXPECT_EQ(postsFailed, 0);
}

TEST_F(ServerProgramTest, CompressedBodiesAreRefusedBeforeTheyAreDecoded) {
  // The limits were checked against the compressed length and the library
  // decoded the body whole: 61 KB to a 64 KB page took the server to 323 MB,
  // four at once to 503 MB. The program never compresses a body.
  const QByteArray packed = qCompress(QByteArray(64 * 1024 * 1024, 'a'), 9).mid(4);
  ASSERT_LT(packed.size(), static_cast<qsizetype>(standin::kSmallBodyBytes));
  struct Case {
    QByteArray page;
    QByteArray encoding;
  };
  const std::vector<Case> cases = {
      {"p_getconn.asp", "gzip"},         {"p_getconn.asp", "deflate"},
      {"p_getconn.asp", "br"},           {"p_getconn.asp", "GZIP, identity"},
      {"p_update_err_rec.asp", "gzip"},  {"p_all_engine_htm_rec.asp", "deflate"},
      {"p_getauthwithpw.asp", "x-gzip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.page + " " + c.encoding).toStdString());
    EXPECT_EQ(Exchange(PostRequest(c.page, packed, "Content-Encoding: " + c.encoding + "\r\n")),
              415);
  }
  // Four at once.
  std::atomic<int> refused{0};
  std::vector<std::thread> senders;
  for (int n = 0; n < 4; ++n)
    senders.emplace_back([&] {
      if (Exchange(PostRequest("p_getconn.asp", packed, "Content-Encoding: gzip\r\n")) == 415)
        ++refused;
    });
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(refused, 4);
  // A body said to be as it stands is read as before.
  QByteArray body;
  EXPECT_EQ(Exchange(PostRequest("p_getconn.asp", QByteArray("key=") + kKey,
                                 "Content-Encoding: identity\r\n"),
                     30000, &body),
            200);
  EXPECT_TRUE(body.startsWith("ONLINE"));
  const double peak = StatusMegabytes("VmHWM");
  RecordProperty("peak_MB", static_cast<int>(peak));
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 300);
}

TEST_F(ServerProgramTest, FieldFloodsAreRefusedAndKeepTheServerSmall) {
  // A body of one-letter fields took twenty times its size decoded, and the
  // log of requests counted a field by its letters: 200 clients posting
  // 64 KB of "a&a&..." took the server to 650 MB and kept 611 MB after.
  const auto fields = [](int count) {
    QByteArray form = QByteArray("key=") + kKey;
    for (int n = 1; n < count; ++n) form += "&a";
    return form;
  };
  struct Case {
    QByteArray page;
    int fields;
    bool refused;
  };
  constexpr int kMost = static_cast<int>(standin::kMaxFormFields);
  const std::vector<Case> cases = {
      {"p_getconn.asp", kMost, false},           {"p_getconn.asp", kMost + 1, true},
      {"p_update_err_rec.asp", kMost, false},    {"p_update_err_rec.asp", kMost + 1, true},
      {"p_update_err_rec.asp", 32 * 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.page + " " + QByteArray::number(c.fields)).toStdString());
    EXPECT_EQ(Exchange(PostRequest(c.page, fields(c.fields))) == 400, c.refused);
  }
  // The largest post the program sends, a thousand rows of eight fields, is
  // taken.
  QByteArray upload = QByteArray("key=") + kKey + "&pno=99999999&frompno=99999999&grade=u1";
  for (int row = 1; row <= 1000; ++row)
    for (const char* name : {"k", "err", "s", "d", "es", "ess", "ht", "rid"})
      upload += QByteArray("&") + name + QByteArray::number(row) + "=x";
  QByteArray body;
  EXPECT_EQ(Exchange(PostRequest("p_update_err_rec.asp", upload), 30000, &body), 200);
  EXPECT_FALSE(body.isEmpty());

  // 200 clients, each posting floods of 64 KB, beside a normal client.
  constexpr int kClients = 200;
  constexpr int kPostsEach = 5;
  const QByteArray flood = PostRequest("p_getconn.asp", fields(32 * 1024 - 8));
  // A flood is refused (400) or, while too many connections wait at once,
  // turned away unanswered by the server's guard; none gets anything else.
  std::atomic<int> answered{0};
  std::atomic<int> failed{0};
  std::atomic<int> clientsLeft{kClients};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&] {
      for (int n = 0; n < kPostsEach; ++n) {
        const int status = Exchange(flood);
        if (status == 400) ++answered;
        if (status != 400 && status != 0) ++failed;
      }
      --clientsLeft;
    });
  int normalRequests = 0;
  int lost = 0;
  while (clientsLeft > 0 && normalRequests < 3000) {
    ++normalRequests;
    if (!ConnectionTestAnswered(10000)) ++lost;
  }
  for (std::thread& client : clients) client.join();
  RecordProperty("floods_answered", answered.load());
  EXPECT_GT(answered, 0);
  EXPECT_EQ(failed, 0);
  if (!test::kUnderAddressSanitizer) EXPECT_EQ(lost, 0) << "of " << normalRequests;
  const double peak = StatusMegabytes("VmHWM");
  RecordProperty("peak_MB", static_cast<int>(peak));
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 300);
}

TEST_F(ServerProgramTest, AGuesserOnTheLearnersAddressDoesNotHoldUpTheRightPassword) {
  // Every local process comes from 127.0.0.1: sixteen threads guessing the
  // campus login put the learner's own login into their back-off, and the
  // login's ten seconds ran out. The right password is accepted within
  // them; the guessers stay slowed.
  const auto login = [&](const std::string& password, int limitSeconds) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(limitSeconds, 0);
    auto reply = client.Post("/p_getlogin.asp",
                             std::string("key=") + kKey + "&login=student01&password=" + password,
                             "application/x-www-form-urlencoded");
    return reply ? reply->body : std::string("no answer");
  };
  ASSERT_EQ(login("right123", 30), "SET_");

  constexpr int kGuessers = 16;
  // Once this many wrong answers came, the failures have taken the back-off
  // to 16 seconds, past the login's budget.
  constexpr int kBackOffBegun = standin::PasswordThrottle::kFreeFailures + 5;
  std::atomic<bool> guessing{true};
  std::atomic<int> wrong{0};
  std::mutex lock;
  std::condition_variable answered;
  std::vector<std::thread> guessers;
  for (int g = 0; g < kGuessers; ++g)
    guessers.emplace_back([&, g] {
      for (int n = 0; guessing; ++n) {
        const std::string answer = login("guess" + std::to_string(g) + "x" + std::to_string(n), 60);
        if (answer != "ERR_WRONG_PASSWORD") break;
        std::lock_guard<std::mutex> guard(lock);
        ++wrong;
        answered.notify_all();
      }
    });
  {
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(
        answered.wait_for(guard, std::chrono::seconds(60), [&] { return wrong >= kBackOffBegun; }));
  }
  // The campus login's budget.
  EXPECT_EQ(login("right123", 10), "OK_");
  const int guessesMeanwhile = wrong;
  guessing = false;
  // A stopping server answers the wrong passwords it holds.
  process_.terminate();
  for (std::thread& guesser : guessers) guesser.join();
  // Slowed: at most the free failures and a few rounds of sixteen, where a
  // hash a few dozen milliseconds long would let hundreds through.
  RecordProperty("guesses", guessesMeanwhile);
  EXPECT_LE(guessesMeanwhile, standin::PasswordThrottle::kFreeFailures + 3 * kGuessers);
}

}  // namespace
}  // namespace vm::test
