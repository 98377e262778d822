// The local server under load on loopback: many clients at once, each on one
// reused connection, asking a page that does no work beside the connection
// test; then the same beside a burst of wrong passwords. Prints the errors,
// the median and 99th percentile of a request, and the resident memory of
// the process (the server runs in it, the clients too).
// Then the server program velmora-server on its own under hostile clients:
// sixty bodies of 15 MB (its resident memory before, at the peak and after),
// and two hundred slow or idle clients beside one normal client on its own
// address or another, four hundred over eight addresses (that client's
// median and 99th percentile); and its resident memory over a long run of
// sentence checks.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "checking/EngineCheckCode.h"
#include "standins/server/LocalServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 2000;
constexpr int kGuessers = 8;
// The burst spreads over this many accounts, so that it keeps the server
// hashing instead of meeting only back-offs.
constexpr int kGuessedAccounts = 40;
constexpr char kKey[] = "benchkey";

// A line of /proc/<pid>/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const QString& pid, const QByteArray& name) {
  QFile status("/proc/" + pid + "/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name + ":"))
      return line.mid(name.size() + 1).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

double residentMegabytes() { return statusMegabytes("self", "VmRSS"); }

struct LoadFigures {
  int errors = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double residentMb = 0;
  int guesses = 0;
};

LoadFigures runLoad(bool withGuessingBurst) {
  vm::standin::ServerSettings settings;
  settings.clientKey = kKey;
  vm::standin::LocalServer server(settings);
  for (int a = 0; a < kGuessedAccounts; ++a)
    server.AddAccount(QString::number(10000000 + a), "secret77");
  server.Start(0);
  const int port = server.Port();

  std::atomic<bool> loadRunning{true};
  std::atomic<int> guesses{0};
  std::vector<std::thread> guessers;
  if (withGuessingBurst) {
    for (int g = 0; g < kGuessers; ++g)
      guessers.emplace_back([&, g] {
        httplib::Client client("127.0.0.1", port);
        client.set_tcp_nodelay(true);
        for (int n = 0; loadRunning; ++n) {
          const std::string account = std::to_string(10000000 + (g + n * kGuessers) % kGuessedAccounts);
          const std::string body = std::string("key=") + kKey + "&pno=" + account + "&pw=wrong" +
                                   std::to_string(n);
          client.Post("/p_getauthwithpw.asp", body, "application/x-www-form-urlencoded");
          ++guesses;
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> errors{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as libcurl does
      latencies[c].reserve(kRequestsPerClient);
      const std::string body = std::string("key=") + kKey;
      for (int n = 0; n < kRequestsPerClient; ++n) {
        const auto start = Clock::now();
        auto reply = client.Post("/p_getconn.asp", body, "application/x-www-form-urlencoded");
        latencies[c].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!reply || reply->status != 200 || reply->body.rfind("ONLINE", 0) != 0) ++errors;
      }
    });
  for (std::thread& client : clients) client.join();
  loadRunning = false;
  for (std::thread& guesser : guessers) guesser.join();

  std::vector<double> all;
  for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
  std::sort(all.begin(), all.end());
  LoadFigures figures;
  figures.errors = errors;
  figures.p50Ms = all[all.size() / 2];
  figures.p99Ms = all[all.size() * 99 / 100];
  figures.residentMb = residentMegabytes();
  figures.guesses = guesses;
  server.Stop();
  return figures;
}

void report(benchmark::State& state, const LoadFigures& figures) {
  state.counters["errors"] = figures.errors;
  state.counters["p50_ms"] = figures.p50Ms;
  state.counters["p99_ms"] = figures.p99Ms;
  state.counters["rss_MB"] = figures.residentMb;
  state.counters["wrong_pw_posts"] = figures.guesses;
}

void BM_FiftyClientsTwoThousandRequestsEach(benchmark::State& state) {
  for (auto _ : state) report(state, runLoad(false));
}
BENCHMARK(BM_FiftyClientsTwoThousandRequestsEach)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SameBesideAWrongPasswordBurst(benchmark::State& state) {
  for (auto _ : state) report(state, runLoad(true));
}
BENCHMARK(BM_SameBesideAWrongPasswordBurst)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server program, started on a free port with a data file of its own.
class ServerProgram {
 public:
  ServerProgram() {
    QTcpServer probe;  // a free port
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    // VELMORA_SERVER_PROGRAM in the environment measures another build of it.
    const QString program = qEnvironmentVariableIsSet("VELMORA_SERVER_PROGRAM")
                                ? qEnvironmentVariable("VELMORA_SERVER_PROGRAM")
                                : QStringLiteral(VELMORA_SERVER_PROGRAM);
    process_.start(program,
                   {"--port", QString::number(port_), "--key", kKey, "--data",
                    dir_.filePath("server.sqlite")});
    process_.waitForReadyRead(10000);  // it says when it listens
  }
  ~ServerProgram() {
    process_.terminate();
    if (!process_.waitForFinished(10000)) process_.kill();
    process_.waitForFinished(2000);
  }
  bool Running() const { return process_.state() == QProcess::Running; }
  int Port() const { return port_; }
  double ResidentMb() const {
    return statusMegabytes(QString::number(process_.processId()), "VmRSS");
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
};

constexpr int kBodies = 60;
constexpr size_t kBodyBytes = 15 * 1024 * 1024;
constexpr int kBodyClients = 8;
// A run that passes this stops sending: the machine is shared.
constexpr double kResidentCeilingMb = 1000;

// An upload form of rows as the program writes them, to `bytes`, for an
// account the server does not know (it reads the whole form and keeps nothing).
std::string uploadForm(size_t bytes) {
  std::string body = std::string("key=") + kKey + "&pno=99999999&frompno=99999999&grade=u1";
  for (int n = 1; body.size() < bytes; ++n) {
    const std::string i = std::to_string(n);
    body += "&k" + i + "=N&err" + i + "=E001&s" + i +
            "=He+*go*+to+school+every+day+and+his+teacher+says+so+number+" + i + "." + "&d" + i +
            "=2024%2F3%2F2&es" + i + "=0&ess" + i + "=0&ht" + i + "=N";
  }
  body.resize(bytes);
  return body;
}

struct MemoryFigures {
  double beforeMb = 0, peakMb = 0, afterMb = 0;
  int sent = 0, failed = 0;
  bool stoppedAtCeiling = false;
};

// Sends the bodies (forms and plain texts by turns) to the upload page,
// from `clients` clients at once, sampling the server's memory meanwhile.
MemoryFigures postBigBodies(ServerProgram& server, int clients) {
  const std::string form = uploadForm(kBodyBytes);
  const std::string plain(kBodyBytes, 'x');
  MemoryFigures figures;
  figures.beforeMb = server.ResidentMb();
  std::atomic<bool> sending{true};
  std::atomic<bool> overCeiling{false};
  std::atomic<int> next{0}, sent{0}, failed{0};
  std::thread sampler([&] {
    while (sending) {
      const double now = server.ResidentMb();
      figures.peakMb = std::max(figures.peakMb, now);
      if (now > kResidentCeilingMb) overCeiling = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::vector<std::thread> senders;
  for (int c = 0; c < clients; ++c)
    senders.emplace_back([&] {
      httplib::Client client("127.0.0.1", server.Port());
      client.set_read_timeout(60, 0);
      client.set_write_timeout(60, 0);
      for (int n = next++; n < kBodies && !overCeiling; n = next++) {
        const bool asForm = n % 2 == 0;
        auto reply = client.Post("/p_update_err_rec.asp", asForm ? form : plain,
                                 asForm ? "application/x-www-form-urlencoded" : "text/plain");
        ++(reply && reply->status == 200 ? sent : failed);
      }
    });
  for (std::thread& sender : senders) sender.join();
  // What the server holds once the bodies are answered and it has settled.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  sending = false;
  sampler.join();
  figures.afterMb = server.ResidentMb();
  figures.sent = sent;
  figures.failed = failed;
  figures.stoppedAtCeiling = overCeiling;
  return figures;
}

void BM_SixtyBodiesOf15MB(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProgram server;
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    const MemoryFigures figures = postBigBodies(server, clients);
    state.counters["rss_before_MB"] = figures.beforeMb;
    state.counters["rss_peak_MB"] = figures.peakMb;
    state.counters["rss_after_MB"] = figures.afterMb;
    state.counters["answered"] = figures.sent;
    state.counters["failed"] = figures.failed;
    state.counters["stopped_at_1GB"] = figures.stoppedAtCeiling;
  }
}
BENCHMARK(BM_SixtyBodiesOf15MB)->Arg(1)->Arg(kBodyClients)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kSlowClients = 200;
// A slow client sends one byte this often: less than the read time-out, so
// only a deadline for the whole request ends it.
constexpr auto kSlowPace = std::chrono::seconds(3);
// Longer than a request may take to arrive, so that the deadline is seen.
constexpr auto kSlowCaseLength = std::chrono::seconds(20);
constexpr auto kNormalPace = std::chrono::milliseconds(20);

// A connection from `source` (an address of 127.0.0.0/8) to the server.
int connectFrom(const char* source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval limit{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One request of the normal client from 127.0.0.1: true when "ONLINE"
// came back within two seconds.
bool normalRequest(int port, const std::string& request) {
  const int fd = connectFrom("127.0.0.1", port);
  if (fd < 0) return false;
  std::string reply;
  const auto limit = Clock::now() + std::chrono::seconds(2);
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
      pollfd ready{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      reply.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return reply.rfind("HTTP/1.1 200", 0) == 0 && reply.find("\r\n\r\nONLINE") != std::string::npos;
}

// Slow and idle clients, spread over `sources`: a third send their headers a
// byte at a time, a third send whole headers and then a body of 100 kB a
// byte at a time, a third connect and send nothing; each starts again when
// the server lets it go.
class SlowClients {
 public:
  SlowClients(int port, int count, std::vector<std::string> sources)
      : port_(port), sources_(std::move(sources)), fds_(count, -1), sent_(count, 0) {
    driver_ = std::thread([this] { Drive(); });
  }
  ~SlowClients() {
    running_ = false;
    driver_.join();
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  int Reconnects() const { return reconnects_; }

 private:
  void Drive() {
    const std::string headerOnly = "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " +
                                   std::string(4096, 'a');
    const std::string withBody =
        "POST /p_update_err_rec.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\nkey=" +
        std::string(kKey) + "&" + std::string(100000, 'b');
    while (running_) {
      for (size_t i = 0; i < fds_.size(); ++i) {
        int& fd = fds_[i];
        if (fd >= 0) {  // let go by the server: start again
          pollfd check{fd, POLLIN, 0};
          if (::poll(&check, 1, 0) > 0) {
            ::close(fd);
            fd = -1;
          }
        }
        if (fd < 0) {
          fd = connectFrom(sources_[i % sources_.size()].c_str(), port_);
          sent_[i] = 0;
          ++reconnects_;
          if (fd < 0) continue;
        }
        if (i % 3 == 2) continue;  // idle
        const std::string& text = i % 3 == 0 ? headerOnly : withBody;
        // The whole headers at once when a body follows, then a byte each time.
        const size_t count = i % 3 == 1 && sent_[i] == 0 ? text.find("\r\n\r\n") + 4 : 1;
        if (sent_[i] + count <= text.size() &&
            ::send(fd, text.data() + sent_[i], count, MSG_NOSIGNAL) == static_cast<ssize_t>(count))
          sent_[i] += count;
      }
      for (auto waited = std::chrono::milliseconds(0); running_ && waited < kSlowPace;
           waited += std::chrono::milliseconds(50))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  int port_;
  std::vector<std::string> sources_;
  std::vector<int> fds_;
  std::vector<size_t> sent_;
  std::atomic<bool> running_{true};
  std::atomic<int> reconnects_{0};
  std::thread driver_;
};

// Slow clients from the normal client's own address 127.0.0.1 (`addresses`
// 0), or spread over 127.0.0.2 onwards.
std::vector<std::string> slowSources(int addresses) {
  if (addresses == 0) return {"127.0.0.1"};
  std::vector<std::string> sources;
  for (int a = 0; a < addresses; ++a) sources.push_back("127.0.0." + std::to_string(2 + a));
  return sources;
}

// Arguments: the slow clients, and the addresses they come from (0: the
// normal client's own).
void BM_NormalClientBesideSlowOnes(benchmark::State& state) {
  for (auto _ : state) {
    ServerProgram server;
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    SlowClients slow(server.Port(), static_cast<int>(state.range(0)),
                     slowSources(static_cast<int>(state.range(1))));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // all of them connected
    std::vector<double> latencies;
    int errors = 0;
    const std::string request =
        "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(4 + std::strlen(kKey)) + "\r\nConnection: close\r\n\r\nkey=" + kKey;
    const auto end = Clock::now() + kSlowCaseLength;
    while (Clock::now() < end) {
      // A new connection each time, as a browser or a program after an idle
      // while opens one; an answer later than two seconds counts as lost.
      const auto start = Clock::now();
      const bool answered = normalRequest(server.Port(), request);
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!answered) ++errors;
      std::this_thread::sleep_for(kNormalPace);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["requests"] = static_cast<double>(latencies.size());
    state.counters["errors"] = errors;
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["slow_connects"] = slow.Reconnects();
  }
}
BENCHMARK(BM_NormalClientBesideSlowOnes)
    ->Args({kSlowClients, 1})
    ->Args({kSlowClients, 0})
    ->Args({2 * kSlowClients, 8})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int kChecks = 40000;
constexpr int kChecksPerSample = 10000;

// Sentence checks one after another, each on a connection of its own (as the
// program's web-road checks after an idle while), so that they land on many
// serving threads: the server's resident memory after each ten thousand.
void BM_ResidentMemoryOverFortyThousandChecks(benchmark::State& state) {
  for (auto _ : state) {
    ServerProgram server;
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    state.counters["rss_0k_MB"] = server.ResidentMb();
    int errors = 0;
    for (int n = 1; n <= kChecks; ++n) {
      httplib::Client client("127.0.0.1", server.Port());
      client.set_tcp_nodelay(true);
      client.set_keep_alive(false);
      const std::string body = std::string("key=") + kKey +
                               "&p3=" + vm::MakeEngineCheckCode().toStdString() +
                               "&s=He+go+to+school+number+" + std::to_string(n) + ".";
      auto reply = client.Post("/p_passWebEngine.asp", body, "application/x-www-form-urlencoded");
      if (!reply || reply->body.rfind("OK_", 0) != 0) ++errors;
      if (n % kChecksPerSample == 0)
        state.counters["rss_" + std::to_string(n / 1000) + "k_MB"] = server.ResidentMb();
    }
    state.counters["errors"] = errors;
  }
}
BENCHMARK(BM_ResidentMemoryOverFortyThousandChecks)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
