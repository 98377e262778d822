/*
 * Runs the updater's download code against real HTTP servers on the loopback address and checks
 * the order of its events, its error codes and the file it leaves. Most tests pair a server with a
 * TrovDownload and an EventLog, start the download, and compare the log once the call returns.
 * HoldingServer keeps a transfer open so that a kill, a stall or a second start falls in its
 * middle, while EndlessServer forces the size, time and disk bounds to end it. The start gives an
 * optional bool: true for a finished file, false for a failure, empty for a start that was
 * ignored.
 */
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/WaitUntil.h"
#include "tests/support/FullDisk.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/TrovDownload.h"
#include "updater/UpdateProcedure.h"

namespace vm::test {
namespace {

// A server of the test's own on 127.0.0.1: "/length" sends a first piece of
// a longer announced body, "/chunked" a body without a length; both then
// hold the rest back until the test lets them go (or at most 20 s).
class HoldingServer {
 public:
  HoldingServer() {
    server_.Get("/length", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          kAnnounced, "application/octet-stream",
          [this](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    });
    server_.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](size_t offset, httplib::DataSink& sink) {
                                         // The offset counts the body bytes sent so far, so four
                                         // pieces of 16 KB bring it to 65536 and the next call
                                         // ends the body. A failed write ends it the same way.
                                         if (offset >= kAnnounced || !provide(offset, sink))
                                           sink.done();
                                         return true;
                                       });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The port is bound before the thread starts, so Url() has its number; the wait lets the
    // server run before a test asks it or the destructor stops it.
    WaitUntil([this] { return server_.is_running(); }, 10000);
  }
  ~HoldingServer() {
    // Release comes first because a handler still waiting in provide() would keep the server
    // thread from ending, and join() would then block for up to 20 s.
    Release();
    server_.stop();
    thread_.join();
  }
  void Hold() { held_ = true; }
  void Release() {
    // The flag changes under the mutex so that a handler cannot test it, miss the notification and
    // then sleep on.
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    released_.notify_all();
  }
  QString Url(const char* path) const {
    return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }

  static constexpr size_t kAnnounced = 64 * 1024;

 private:
  bool provide(size_t offset, httplib::DataSink& sink) {
    // The piece at offset 0 goes out even while held, so the client sees some progress before the
    // body stops at 16 KB of 64 KB.
    if (offset > 0 && held_) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(20), [this] { return !held_; });
    }
    const std::string piece(std::min<size_t>(16 * 1024, kAnnounced - offset), 'x');
    return sink.write(piece.data(), piece.size());
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> held_{false};
  std::mutex mutex_;
  std::condition_variable released_;
};

// A server of the test's own on 127.0.0.1 whose answers never end:
// "/endless" streams a body without a length for ever, "/huge" announces a
// length of 10 GB and streams it.
class EndlessServer {
 public:
  EndlessServer() {
    auto stream = [this](size_t, httplib::DataSink& sink) {
      // False ends the answer, either at shutdown or when the client has closed the connection;
      // without it a handler would stream for ever and the destructor's join() would not return.
      return !stopping_ && sink.write(piece_.data(), piece_.size());
    };
    server_.Get("/endless", [stream](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", stream);
    });
    server_.Get("/huge", [stream](const httplib::Request&, httplib::Response& res) {
      // The shift is done in size_t because 10 << 30, or 10737418240, does not fit an int.
      res.set_content_provider(size_t{10} << 30, "application/octet-stream",
                               [stream](size_t offset, size_t, httplib::DataSink& sink) {
                                 return stream(offset, sink);
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    WaitUntil([this] { return server_.is_running(); }, 10000);
  }
  ~EndlessServer() {
    // Set before stop() so that running streams end at their next piece.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  QString Url(const char* path) const {
    return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  const std::string piece_ = std::string(64 * 1024, 'x');
};

// Records the events of one download in order.
struct EventLog {
  // The connections capture this, so a log must stay where it was made and outlive the last event
  // it is to record.
  explicit EventLog(TrovDownload& download) {
    QObject::connect(&download, &TrovDownload::TrovDLStart, [this] { events << "start"; });
    QObject::connect(&download, &TrovDownload::TrovDLDone, [this] { events << "done"; });
    QObject::connect(&download, &TrovDownload::TrovDLCancelled, [this] { events << "cancelled"; });
    QObject::connect(&download, &TrovDownload::TrovDLProg, [this](qint64 in, qint64 total) {
      // A run of progress events becomes one "prog", since their number depends on how the bytes
      // arrive; lastIn and lastTotal keep the newest values.
      if (events.isEmpty() || events.last() != "prog") events << "prog";
      lastIn = in;
      lastTotal = total;
    });
    QObject::connect(&download, &TrovDownload::TrovDLCrash,
                     [this](quint32 code, const QString& text, bool wasCancelled) {
                       events << "crash";
                       crashCode = code;
                       crashText = text;
                       cancelled = wasCancelled;
                     });
    // Status texts go into the same list word for word, so an unexpected one breaks the exact
    // comparisons in the tests.
    QObject::connect(&download, &TrovDownload::StatusLine,
                     [this](const QString& text) { events << text; });
  }
  QStringList events;
  qint64 lastIn = -1, lastTotal = -1;
  quint32 crashCode = 0;
  QString crashText;
  bool cancelled = false;
};

class DownloadTest : public UpdaterTest {};

TEST_F(DownloadTest, DownloadsThePackageWithProgressFromTheLocalServer) {
  ServePackage("vlm", "updater", {{"velmora", "new"}});
  StartServer();
  TrovDownload download;
  EventLog log(download);
  const QString file = scratch_.file("vlmmain.exe");
  const auto ok = download.StartTheStinkinDownLoad(
      server_->Root() + "updater.asp?updater=vlm&act=updater&v=1000001", file);
  ASSERT_TRUE(ok.has_value());
  EXPECT_TRUE(*ok);
  EXPECT_EQ(log.events, QStringList({"start", "prog", "done"}));
  // The last progress event must report the whole body, not just some of it.
  EXPECT_EQ(log.lastIn, log.lastTotal);
  EXPECT_EQ(ReadFile(file), ReadFile(PackagePath("vlm", "updater")));
  EXPECT_EQ(server_->LastReceived("updater.asp")->Value("v"), "1000001");
}

TEST_F(DownloadTest, BodyWithoutLengthRaisesNoProgress) {
  HoldingServer server;
  TrovDownload download;
  EventLog log(download);
  // Nothing is held here, so all 64 KB arrive, yet without a total no "prog" may appear.
  EXPECT_TRUE(download.StartTheStinkinDownLoad(server.Url("/chunked"), scratch_.file("f")).value());
  EXPECT_EQ(log.events, QStringList({"start", "done"}));
  EXPECT_EQ(ReadFile(scratch_.file("f")).size(), static_cast<int>(HoldingServer::kAnnounced));
}

TEST_F(DownloadTest, UnreachableServerCrashesWithCannotConnect) {
  // A port that was free a moment ago and has nobody listening.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the kernel for a free one, which getsockname reads back; closing the
  // socket then leaves that port without a listener, so the connection is refused.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);

  TrovDownload download;
  EventLog log(download);
  const QString url = QString("http://127.0.0.1:%1/updater.asp").arg(ntohs(address.sin_port));
  // value() throws on an empty optional, so an ignored start fails the test instead of passing for
  // a failed download.
  EXPECT_FALSE(download.StartTheStinkinDownLoad(url, scratch_.file("f")).value());
  EXPECT_EQ(log.events, QStringList({"start", "crash"}));
  EXPECT_EQ(log.crashCode, kInetCannotConnect);
  EXPECT_EQ(log.crashText, "Cannot Connect");
  EXPECT_FALSE(log.cancelled);
}

TEST_F(DownloadTest, MissingPackageCrashesWithFileNotFound) {
  // The server runs but no package was put on it, so the connection succeeds and the code must
  // differ from the one for an unreachable server.
  StartServer();
  TrovDownload download;
  EventLog log(download);
  EXPECT_FALSE(download
                   .StartTheStinkinDownLoad(server_->Root() + "updater.asp?updater=vlm&act=updater",
                                            scratch_.file("f"))
                   .value());
  EXPECT_EQ(log.crashCode, kInetObjectNotFound);
  EXPECT_EQ(log.crashText, "File Not Found.");
}

TEST_F(DownloadTest, KillTrovDuringTheTransferEndsItAsCancelled) {
  HoldingServer server;
  server.Hold();
  TrovDownload download;
  EventLog log(download);
  // Slots run in the order they were connected, so the log notes "prog" before this one kills the
  // transfer. The kill happens inside the start call, which must still return false.
  QObject::connect(&download, &TrovDownload::TrovDLProg, [&](qint64 in, qint64) {
    if (in > 0) download.KillTrov();
  });
  EXPECT_FALSE(download.StartTheStinkinDownLoad(server.Url("/length"), scratch_.file("f")).value());
  EXPECT_EQ(log.events, QStringList({"start", "prog", "cancelled", "crash"}));
  EXPECT_TRUE(log.cancelled);
  EXPECT_FALSE(download.HoldsBinding());
}

TEST_F(DownloadTest, StalledTransferTimesOut) {
  HoldingServer server;
  server.Hold();
  DownloadLimits limits;
  // Far below the 20 s for which the server holds the rest, so the client's own limit ends the
  // transfer.
  limits.stallMs = 300;
  TrovDownload download(limits);
  EventLog log(download);
  EXPECT_FALSE(download.StartTheStinkinDownLoad(server.Url("/length"), scratch_.file("f")).value());
  EXPECT_EQ(log.crashCode, kInetConnectionTimeout);
  EXPECT_EQ(log.crashText, "Connection Timeout.");
  EXPECT_FALSE(log.cancelled);
}

// An answer that never ends stops at its bound: its size (the fixed bound,
// or a length announced above it, before any byte), its time, or a full disk.
TEST_F(DownloadTest, EndlessAnswerStopsAtItsBound) {
  EndlessServer server;
  // 1048576 bytes, which is 16 pieces of EndlessServer.
  constexpr qint64 kBound = 1024 * 1024;
  const struct {
    const char* what;
    const char* path;
    DownloadLimits limits;
    bool fullDisk;
    DownloadOutcome outcome;
    // The largest size the file may have afterwards: 0 means that no byte may remain, -1 that the
    // size is not checked.
    qint64 mostBytes;
  } cases[] = {
      {"no length, fixed bound",
       "/endless",
       {15000, 30000, 0, kBound},
       false,
       DownloadOutcome::TooLarge,
       kBound},
      {"10 GB announced", "/huge", {15000, 30000, 0, kBound}, false, DownloadOutcome::TooLarge, 0},
      {"total time", "/endless", {15000, 30000, 300, 0}, false, DownloadOutcome::TimedOut, -1},
      {"full disk", "/endless", kPackageDownloadLimits, true, DownloadOutcome::WriteFailed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one path, so a case that allows 0 bytes also needs whatever the case before
    // it left to be gone. A missing file counts as size 0.
    const QString file = scratch_.file("vlmmain.exe");
    DownloadResult result;
    {
      // Lives only in this inner block, so the disk is no longer full when the checks below run.
      std::optional<FullDisk> full;
      if (c.fullDisk) full.emplace();
      result = FileDownload().Run(server.Url(c.path), file, {}, c.limits);
    }
    EXPECT_EQ(result.outcome, c.outcome) << result.error.toStdString();
    if (c.mostBytes >= 0) EXPECT_LE(QFileInfo(file).size(), c.mostBytes);
  }
}

// The updater's own bounds: a few hundred megabytes, a limited time.
TEST(PackageDownloadLimitsTest, BoundSizeAndTime) {
  EXPECT_GE(kPackageDownloadLimits.maxBytes, 100LL * 1024 * 1024);
  EXPECT_LE(kPackageDownloadLimits.maxBytes, 500LL * 1024 * 1024);
  // Zero would switch the time limit off: in the cases above, a total time of 0 lets the size
  // bound decide, and a size of 0 lets the time decide.
  EXPECT_GT(kPackageDownloadLimits.totalMs, 0);
}

TEST_F(DownloadTest, SecondStartDuringATransferDoesNothing) {
  HoldingServer server;
  server.Hold();
  TrovDownload download;
  // The outer optional tells whether the slot made the second start, the inner one what that call
  // returned. Assigning an empty result still fills the outer one, so the two can be told apart.
  std::optional<std::optional<bool>> second;
  QObject::connect(&download, &TrovDownload::TrovDLProg, [&](qint64 in, qint64) {
    if (in == 0 || second) return;
    second = download.StartTheStinkinDownLoad(server.Url("/length"), scratch_.file("g"));
    // Lets the first transfer finish; otherwise it would wait for the server's 20 s.
    server.Release();
  });
  EXPECT_TRUE(download.StartTheStinkinDownLoad(server.Url("/length"), scratch_.file("f")).value());
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(second->has_value());
  EXPECT_FALSE(QFile::exists(scratch_.file("g")));
}

TEST_F(DownloadTest, KillTrovWithoutATransferStillRaisesCancelled) {
  TrovDownload download;
  EventLog log(download);
  download.KillTrov();
  // No "start" or "crash" appears: without a transfer the kill reports only a status text and its
  // own event.
  EXPECT_EQ(log.events, QStringList({"Binding Error Ignored", "cancelled"}));
  EXPECT_EQ(download.DeleteTrovCache("http://127.0.0.1/"), 0);
}

TEST_F(DownloadTest, AddressThatIsNotHttpFailsWithoutEvents) {
  TrovDownload download;
  EventLog log(download);
  EXPECT_FALSE(download.StartTheStinkinDownLoad("", scratch_.file("f")).value());
  // This file normally exists on Linux, so the refusal has to come from the kind of address. Both
  // calls return false rather than empty, and since no event is raised, the return value is the
  // caller's only sign of failure.
  EXPECT_FALSE(download.StartTheStinkinDownLoad("file:///etc/passwd", scratch_.file("f")).value());
  EXPECT_TRUE(log.events.isEmpty());
}

// Texts are compared to the letter: "Cannot Connect" has no full stop, the others do. 0x800C0012
// expects "Unknown." although it lies between codes with texts of their own.
TEST(BindErrorTextTest, NamesEachKnownCodeAndUnknownOtherwise) {
  const std::vector<std::pair<quint32, QString>> cases = {
      {0x800C0002, "Invalid URL."},
      {0x800C0004, "Cannot Connect"},
      {0x800C000B, "Connection Timeout."},
      {0x800C0012, "Unknown."},
      {0x800C0300, "Cannot Replace SFP File."},
      {0x80004004, "Unknown."},
  };
  // A failing row prints its code in decimal, for example 2148270082 for 0x800C0002.
  for (const auto& [code, text] : cases) EXPECT_EQ(GetBindErrorText(code), text) << code;
}

}  // namespace
}  // namespace vm::test
