// The server program itself, as users start it, under what once took it past
// a gigabyte: what it holds is read from /proc while it runs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

namespace vm::test {
namespace {

constexpr char kKey[] = "programkey";

// velmora-server with the demo account, on a port of its choosing and a data
// file of its own.
class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(VELMORA_SERVER_PROGRAM, {"--port", "0", "--key", kKey, "--data",
                                            dir_.filePath("server.sqlite"), "--demo"});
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

}  // namespace
}  // namespace vm::test
