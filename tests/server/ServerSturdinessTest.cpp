// The local server stays small and responsive under load: what it keeps of
// the requests is bounded and holds no password, password guessing is slowed
// per account and client address, only upload pages take large bodies, and
// slow clients cannot hold its connections.
#include <malloc.h>
#include <poll.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <thread>

#include "standins/server/Pages.h"
#include "standins/server/PasswordThrottle.h"
#include "standins/server/ReceivedLog.h"
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using standin::FormRequest;
using standin::PasswordThrottle;
using standin::ReceivedLog;

FormRequest requestWithBody(const QByteArray& body) {
  FormRequest request;
  request.method = "POST";
  request.path = "/p_update_err_rec.asp";
  request.page = "p_update_err_rec.asp";
  request.rawBody = body;
  request.fields = standin::DecodeFormFields(body);
  return request;
}

TEST(ReceivedLogTest, LargeBodiesAreKeptCutShortWithinTheByteBudget) {
  // Sixty uploads of 15 MB once took the server from 232 MB to 2 GB.
  const QByteArray big = "key=k&pno=1&ls=" + QByteArray(15 * 1024 * 1024, 'x');
  const FormRequest upload = requestWithBody(big);
  ReceivedLog log;
  for (int i = 0; i < 60; ++i) log.Add(upload);
  EXPECT_LE(log.KeptBytes(), ReceivedLog::kDefaultByteBudget);
  const std::vector<FormRequest> kept = log.All();
  ASSERT_FALSE(kept.empty());
  for (const FormRequest& request : kept) {
    EXPECT_TRUE(request.cut);
    EXPECT_LE(request.rawBody.size(), ReceivedLog::kKeptBytes);
    // The first fields are still there to be asked for.
    EXPECT_EQ(request.Value("pno"), "1");
  }

  // Small requests are kept whole; the oldest go first once over the budget.
  ReceivedLog small(1000, 4096);
  for (int i = 0; i < 100; ++i) small.Add(requestWithBody("key=k&n=" + QByteArray::number(i)));
  EXPECT_LE(small.KeptBytes(), 4096u);
  EXPECT_FALSE(small.Last()->cut);
  EXPECT_EQ(small.Last()->Value("n"), "99");
  EXPECT_LT(small.Count(), 100);
}

TEST(ReceivedLogTest, OneLetterFieldsAreCountedByWhatTheyTake) {
  // A field was counted as two bytes a letter while it takes some eighty:
  // a thousand posts of 64 KB of "a&a&..." left the log holding 350 MB
  // against its budget of 16 MB. What the log holds stays near its budget.
  QByteArray flood = "key=k";
  while (flood.size() + 2 <= 64 * 1024) flood += "&a";
  const FormRequest request = requestWithBody(flood);
  const size_t before = mallinfo2().uordblks;
  {
    ReceivedLog log;
    for (int i = 0; i < 1000; ++i) log.Add(request);
    EXPECT_LE(log.KeptBytes(), ReceivedLog::kDefaultByteBudget);
    const size_t held = mallinfo2().uordblks - before;
    RecordProperty("held_MB", static_cast<int>(held / (1024 * 1024)));
    EXPECT_LT(held, 2 * ReceivedLog::kDefaultByteBudget);
    EXPECT_TRUE(log.Last()->cut);
    EXPECT_EQ(log.Last()->Value("key"), "k");
  }
}

TEST(ReceivedLogTest, PasswordsAreNeverKeptOnlyTheirDigest) {
  struct Case {
    const char* body;
    const char* secretName;
    const char* secret;
  };
  const std::vector<Case> cases = {
      {"key=k&pno=12345678&pw=Hunter22", "pw", "Hunter22"},
      {"key=k&login=student01&password=mine1234&x=1", "password", "mine1234"},
      {"key=k&login=student01&Password=p%41ss", "Password", "pAss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ReceivedLog log;
    log.Add(requestWithBody(c.body));
    const FormRequest kept = *log.Last();
    EXPECT_FALSE(kept.rawBody.contains(c.secret));
    EXPECT_TRUE(kept.rawBody.contains(QByteArray(c.secretName) + "="));
    EXPECT_TRUE(kept.Has(c.secretName));
    EXPECT_TRUE(kept.Value(c.secretName).isEmpty());
    EXPECT_TRUE(kept.SecretWas(c.secretName, c.secret));
    EXPECT_FALSE(kept.SecretWas(c.secretName, QString(c.secret) + "x"));
  }
}

TEST(PasswordThrottleTest, BackOffStartsAfterRepeatedFailuresGrowsAndEndsOnSuccess) {
  PasswordThrottle throttle;
  const auto t0 = PasswordThrottle::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < PasswordThrottle::kFreeFailures; ++i) {
    EXPECT_TRUE(throttle.MayCheck("a", t0));
    throttle.RecordFailure("a", t0);
  }
  EXPECT_TRUE(throttle.MayCheck("a", t0));
  throttle.RecordFailure("a", t0);  // one too many: the back-off starts
  EXPECT_FALSE(throttle.MayCheck("a", t0));
  EXPECT_TRUE(throttle.MayCheck("b", t0));  // other accounts are not held up
  const auto t1 = t0 + PasswordThrottle::kFirstBackOff;
  EXPECT_TRUE(throttle.MayCheck("a", t1));
  throttle.RecordFailure("a", t1);  // the next failure doubles it
  EXPECT_FALSE(throttle.MayCheck("a", t1 + PasswordThrottle::kFirstBackOff));
  EXPECT_TRUE(throttle.MayCheck("a", t1 + 2 * PasswordThrottle::kFirstBackOff));
  for (int i = 0; i < 20; ++i) throttle.RecordFailure("a", t1);
  EXPECT_TRUE(throttle.MayCheck("a", t1 + PasswordThrottle::kLongestBackOff));
  throttle.RecordSuccess("a");
  EXPECT_TRUE(throttle.MayCheck("a", t1));
}

using PasswordGuessingTest = ServerTest;

TEST_F(PasswordGuessingTest, AGuessingBurstSlowsTheGuesserButNeverLocksTheOwnerOut) {
  ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  constexpr char kGuesser[] = "127.0.0.2";
  // The back-off runs from the last failed guess: the clock starts before it
  // is sent, so whatever comes between (the owner's login) counts in it.
  QElapsedTimer sinceLastGuess;
  for (int i = 0; i <= PasswordThrottle::kFreeFailures; ++i) {
    if (i == PasswordThrottle::kFreeFailures) sinceLastGuess.start();
    EXPECT_EQ(
        PostFrom(kGuesser, "p_getauthwithpw.asp", "pno=12345678&pw=guess" + QByteArray::number(i))
            .body,
        "ERR_WRONG_PASSWORD");
  }
  // The owner, from another machine, gets in.
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=12345678&pw=secret7").body, "OK_");
  // From the guesser's machine the answer waits out the back-off, and a
  // right password is still accepted.
  EXPECT_EQ(PostFrom(kGuesser, "p_getauthwithpw.asp", "pno=12345678&pw=secret7").body, "OK_");
  EXPECT_GE(sinceLastGuess.elapsed(), PasswordThrottle::kFirstBackOff.count());
  // What the server remembers of the burst holds no password.
  for (const FormRequest& request : server_->Received())
    EXPECT_FALSE(request.rawBody.contains("secret7") || request.rawBody.contains("guess"));
}

using BodyLimitTest = ServerTest;

// Headers that announce a body of `length` bytes, sent without the body: the
// answer tells whether the page takes it.
QByteArray announcedBody(const QString& page, int length) {
  return "POST /" + page.toUtf8() +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         QByteArray::number(length) + "\r\n\r\n";
}

TEST_F(BodyLimitTest, OnlyUploadPagesTakeBodiesOver64KB) {
  struct Case {
    const char* page;
    int length;
    bool refused;
  };
  const Case cases[] = {
      {"p_getconn.asp", 64 * 1024, false},
      {"p_getconn.asp", 64 * 1024 + 1, true},
      {"p_getauthwithpw.asp", 1024 * 1024, true},
      {"p_update_err_rec.asp", 1024 * 1024, false},
      {"p_all_engine_htm_rec.asp", 1024 * 1024, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.length));
    const int fd = ConnectFrom(kOwnAddress);
    ASSERT_GE(fd, 0);
    const QByteArray head = announcedBody(c.page, c.length);
    ASSERT_EQ(::send(fd, head.constData(), static_cast<size_t>(head.size()), 0), head.size());
    // A refusal comes before any of the body; a page that takes the body
    // waits for it.
    pollfd answer{fd, POLLIN, 0};
    const bool answered = ::poll(&answer, 1, c.refused ? 10000 : 500) > 0;
    char status[13] = {};
    if (answered) ::recv(fd, status, 12, 0);
    EXPECT_EQ(answered, c.refused);
    if (c.refused) EXPECT_STREQ(status, "HTTP/1.1 413");
    ::close(fd);
  }
  // A large upload arrives whole.
  const QByteArray form = "pno=99999999&k1=N&s1=" + QByteArray(2 * 1024 * 1024, 'x');
  EXPECT_EQ(Post("p_update_err_rec.asp", form).body, "ERR_NOTFOUND");
  EXPECT_EQ(server_->LastReceived()->Value("pno"), "99999999");
}

TEST_F(BodyLimitTest, BodiesWithoutALengthOrWithTwoAreRefusedUnread) {
  // A chunked body was read whole whatever its size: 300 MiB took the server
  // to 1.2 GB. The program always sends a Content-Length. The refusal comes
  // after the first chunk, before any more is sent.
  const QByteArray chunkedForm =
      QByteArray("Transfer-Encoding: chunked\r\n\r\n") + "a\r\nkey=" + kTestKey + "&\r\n";
  struct Case {
    const char* page;
    QByteArray rest;  // the headers after Host and Content-Type, and the body
    int status;
  };
  const std::vector<Case> cases = {
      {"p_update_err_rec.asp", chunkedForm, 411},
      {"p_all_engine_htm_rec.asp", chunkedForm, 411},
      {"p_getconn.asp", chunkedForm, 411},
      {"p_update_err_rec.asp", "Content-Length: 15\r\nContent-Length: 15\r\n\r\nkey=testkey&a=1",
       400},
      {"p_getconn.asp", "Content-Length: 11\r\nContent-Length: 99\r\n\r\nkey=testkey", 400},
      {"p_update_err_rec.asp",
       "Content-Length: 15\r\nTransfer-Encoding: chunked\r\n\r\nf\r\nkey=testkey&a=1\r\n0\r\n\r\n",
       400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.rest.left(60).toStdString());
    const QByteArray head = "POST /" + QByteArray(c.page) +
                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n";
    EXPECT_EQ(ExchangeRaw(head + c.rest, kOwnAddress).status, c.status);
  }
  EXPECT_EQ(server_->ReceivedCount(), 0);
}

class SlowClientTest : public ServerTest {
 protected:
  standin::ServerSettings Settings() const override {
    standin::ServerSettings settings;
    settings.connectionLimits.headerTime = std::chrono::milliseconds(300);
    settings.connectionLimits.bodyGraceTime = std::chrono::milliseconds(300);
    settings.connectionLimits.minBodyBytesPerSecond = 1000;
    return settings;
  }

  // Sends `text` a byte every 50 ms (each byte well within the read
  // time-out) until the server closes the connection; true when it did
  // before the whole text was sent.
  static bool ClosedWhileSending(int fd, const QByteArray& text) {
    for (const char byte : text) {
      pollfd closed{fd, POLLIN, 0};
      if (::poll(&closed, 1, 50) > 0) return true;
      if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) return true;
    }
    return false;
  }
};

TEST_F(SlowClientTest, ARequestArrivingByteByByteIsCutOffAtItsDeadline) {
  const QByteArray headers = "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " +
                             QByteArray(200, 'a') + "\r\n\r\n";
  const QByteArray body = "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Length: 10000\r\n\r\n";
  for (const QByteArray& slow : {headers, body + QByteArray(10000, 'b')}) {
    const int fd = ConnectFrom("127.0.0.2");
    ASSERT_GE(fd, 0);
    // A body's headers come at once; the rest a byte at a time.
    const qsizetype atOnce = slow == headers ? 0 : body.size();
    ASSERT_EQ(::send(fd, slow.constData(), static_cast<size_t>(atOnce), 0), atOnce);
    EXPECT_TRUE(ClosedWhileSending(fd, slow.mid(atOnce)));
    ::close(fd);
  }
}

// Every local process, the program included, connects from 127.0.0.1: the
// attackers here share the address of the client that must still be served.
using LocalAttackTest = ServerTest;

TEST_F(LocalAttackTest, SlowAndIdleConnectionsFromTheClientsOwnAddressLeaveItServed) {
  // Half send the start of a request line and then nothing (the read
  // time-out and the request's deadline are seconds away); half send nothing.
  constexpr int kAttackers = 200;
  const QByteArray start = "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: a";
  std::vector<int> attackers;
  for (int i = 0; i < kAttackers; ++i) {
    const int fd = ConnectFrom(kOwnAddress);
    ASSERT_GE(fd, 0);
    attackers.push_back(fd);
    if (i % 2 == 0) {
      ASSERT_EQ(::send(fd, start.constData(), static_cast<size_t>(start.size()), 0), start.size());
    }
  }
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(Post("p_getconn.asp").Text().startsWith("ONLINE"));
  for (const int fd : attackers) ::close(fd);
}

class ArrivingConnectionsTest : public ServerTest {
 protected:
  standin::ServerSettings Settings() const override {
    standin::ServerSettings settings;
    settings.connectionLimits.arrivingConnections = 2;
    settings.connectionLimits.newConnectionGrace = std::chrono::milliseconds(0);
    return settings;
  }
};

TEST_F(ArrivingConnectionsTest, PastTheBoundTheConnectionWaitingLongestIsDropped) {
  // Two connections from the client's own address: each answered once (so
  // the server has taken it up) and then in the middle of its next request.
  const QByteArray request = QByteArray("POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                        "Content-Length: 11\r\n\r\nkey=") + kTestKey;
  // Sends the request and reads its whole answer, leaving the connection open.
  const auto answered = [&](int fd) {
    if (::send(fd, request.constData(), static_cast<size_t>(request.size()), 0) != request.size())
      return false;
    QByteArray reply;
    char byte;
    while (!reply.endsWith("\r\n\r\n") && ::recv(fd, &byte, 1, 0) == 1) reply += byte;
    const qsizetype length = reply.indexOf("Content-Length: ");
    QByteArray body(length < 0 ? 0 : reply.mid(length + 16).split('\r').front().toInt(), '\0');
    return reply.startsWith("HTTP/1.1 200") &&
           ::recv(fd, body.data(), static_cast<size_t>(body.size()), MSG_WAITALL) == body.size();
  };
  int held[2];
  for (int& fd : held) {
    fd = ConnectFrom(kOwnAddress);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(answered(fd));
    ASSERT_EQ(::send(fd, "POST", 4, 0), 4);
  }
  // A third is served, and the oldest of the waiting ones makes room.
  const int third = ConnectFrom(kOwnAddress);
  ASSERT_GE(third, 0);
  EXPECT_TRUE(answered(third));
  pollfd closed{held[0], POLLIN, 0};
  ASSERT_GT(::poll(&closed, 1, 10000), 0);
  char byte;
  EXPECT_EQ(::recv(held[0], &byte, 1, 0), 0);
  pollfd kept{held[1], POLLIN, 0};
  EXPECT_EQ(::poll(&kept, 1, 0), 0);
  EXPECT_TRUE(Post("p_getconn.asp").Text().startsWith("ONLINE"));
  for (const int fd : {held[0], held[1], third}) ::close(fd);
}

TEST_F(ArrivingConnectionsTest, ARequestComingInIsNotDroppedForConnectionsThatSendNothing) {
  // The one waiting longest was dropped even while its body came in at full
  // pace: beside 400 slow clients, one normal request in a hundred was lost
  // so. Connections that send nothing go first.
  const QByteArray body =
      QByteArray("key=") + kTestKey + "&pno=99999999&s1=" + QByteArray(200 * 1024, 'x');
  const QByteArray head =
      "POST /p_update_err_rec.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      QByteArray::number(body.size()) + "\r\n\r\n";
  constexpr qsizetype kPiece = 1024;
  const int upload = ConnectFrom(kOwnAddress);
  ASSERT_GE(upload, 0);
  const QByteArray start = head + body.left(kPiece);
  ASSERT_EQ(::send(upload, start.constData(), static_cast<size_t>(start.size()), 0), start.size());
  // The rest of the body a piece every 10 ms, while three connections come
  // that send nothing.
  std::atomic<bool> sentWhole{false};
  std::thread sender([&] {
    for (qsizetype at = kPiece; at < body.size(); at += kPiece) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const qsizetype piece = std::min(kPiece, body.size() - at);
      if (::send(upload, body.constData() + at, static_cast<size_t>(piece), MSG_NOSIGNAL) != piece)
        return;
    }
    sentWhole = true;
  });
  std::vector<int> idle;
  for (int n = 0; n < 3; ++n) idle.push_back(ConnectFrom(kOwnAddress));
  sender.join();
  EXPECT_TRUE(sentWhole);
  QByteArray reply;
  char buffer[4096];
  pollfd answer{upload, POLLIN, 0};
  ssize_t got;
  while (::poll(&answer, 1, 30000) > 0 && (got = ::recv(upload, buffer, sizeof buffer, 0)) > 0)
    reply.append(buffer, got);
  ASSERT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(40).constData();
  EXPECT_EQ(server_->LastReceived()->Value("pno"), "99999999");
  for (const int fd : idle) ::close(fd);
  ::close(upload);
}

// Anyone with the client key may store engine pages: thirty pages of 16 MB
// once took the data file to 311 MB, and a full disk then fails the
// learners' uploads.
class EngineHtmFloodTest : public ServerTest {
 protected:
  static QByteArray Digest(int n) {
    return QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Md5).toHex();
  }
  // Stores a page of `pageBytes` for the sentence numbered `n`; the answer.
  std::string Store(int n, int pageBytes) {
    const std::string form =
        std::string("key=") + kTestKey + "&enginever=1&pnomd5=" + Digest(-1).toStdString() +
        "&checksum=" + Digest(n).toStdString() + "&filestr=%3Cp%3E" + std::string(pageBytes, 'x');
    auto reply =
        Client().Post("/p_all_engine_htm_rec.asp", form, "application/x-www-form-urlencoded");
    return reply ? reply->body : std::string("no answer");
  }
  bool Shown(int n) {
    auto reply = Client().Get("/p_all_engine_htm_show.asp?key=" + std::string(kTestKey) +
                              "&pnomd5=" + Digest(-1).toStdString() +
                              "&checksum=" + Digest(n).toStdString());
    return reply && reply->status == 200;
  }

 private:
  httplib::Client& Client() {
    if (!client_) {
      client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
      client_->set_keep_alive(true);
      client_->set_tcp_nodelay(true);  // as the program's requests do
    }
    return *client_;
  }
  std::unique_ptr<httplib::Client> client_;
};

// The same with the data in a file, as users run the server.
class EngineHtmFileFloodTest : public EngineHtmFloodTest {
 protected:
  standin::ServerSettings Settings() const override {
    standin::ServerSettings settings;
    settings.dataFile = folder_.filePath("server.sqlite");
    return settings;
  }
  // The data file with its write-ahead log, in megabytes.
  double DataFileMegabytes() const {
    const QString file = folder_.filePath("server.sqlite");
    return static_cast<double>(QFileInfo(file).size() + QFileInfo(file + "-wal").size()) /
           (1024 * 1024);
  }

  QTemporaryDir folder_;
};

TEST_F(EngineHtmFileFloodTest, AFloodOfLargeEnginePagesKeepsTheNewestWithinABoundedSize) {
  constexpr int kLargePages = 400;
  for (int n = 0; n < kLargePages; ++n) ASSERT_EQ(Store(n, 250 * 1024), "OK_") << n;
  EXPECT_LT(DataFileMegabytes(), 80);
  EXPECT_TRUE(Shown(kLargePages - 1));
  EXPECT_FALSE(Shown(0));
  // A page larger than any engine writes is refused.
  EXPECT_EQ(Store(kLargePages, 2 * 1024 * 1024), "ERR_PARAM");
  EXPECT_FALSE(Shown(kLargePages));
}

TEST_F(EngineHtmFloodTest, AFloodOfSmallEnginePagesKeepsTheNewestUpToTheirNumber) {
  constexpr int kPages = standin::kKeptLearnerPages + 100;
  for (int n = 0; n < kPages; ++n) ASSERT_EQ(Store(n, 100), "OK_") << n;
  EXPECT_TRUE(Shown(kPages - standin::kKeptLearnerPages));
  EXPECT_FALSE(Shown(kPages - standin::kKeptLearnerPages - 1));
}

using DataLockTest = ServerTest;

TEST_F(DataLockTest, PagesThatTouchNoDataAnswerWhileAnotherHoldsTheData) {
  std::promise<void> holding;
  std::atomic<bool> release{false};
  std::atomic<bool> stillHolding{true};
  std::thread holder([&] {
    server_->WithDatabase([&](Database&) {
      holding.set_value();
      // Held until the test lets go, or at most ten seconds.
      for (int i = 0; i < 10000 && !release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stillHolding = false;
    });
  });
  holding.get_future().wait();
  const RawReply reply = Post("p_getconn.asp");
  const bool answeredWhileHeld = stillHolding;
  release = true;
  holder.join();
  EXPECT_TRUE(answeredWhileHeld);
  EXPECT_TRUE(reply.Text().startsWith("ONLINE"));
}

}  // namespace
}  // namespace vm::test
