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
// sentence checks. Then the server program beside wrong-password posts (300
// clients at once, twice each), compressed bodies, floods of one-letter
// fields, and sixteen guessers of the campus login beside its learner.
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
#include <functional>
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
  // With `demo`, the demo account and campus login are there.
  explicit ServerProgram(bool demo = false) {
    QTcpServer probe;  // a free port
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    // VELMORA_SERVER_PROGRAM in the environment measures another build of it.
    const QString program = qEnvironmentVariableIsSet("VELMORA_SERVER_PROGRAM")
                                ? qEnvironmentVariable("VELMORA_SERVER_PROGRAM")
                                : QStringLiteral(VELMORA_SERVER_PROGRAM);
    QStringList arguments{"--port", QString::number(port_),        "--key", kKey,
                          "--data", dir_.filePath("server.sqlite")};
    if (demo) arguments << "--demo";
    process_.start(program, arguments);
    // It says when it listens (after the line about the demo accounts).
    QByteArray said;
    while (!said.contains("listening") && process_.waitForReadyRead(10000))
      said += process_.readAllStandardOutput();
  }
  ~ServerProgram() { Stop(); }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) process_.kill();
    process_.waitForFinished(2000);
  }
  bool Running() const { return process_.state() == QProcess::Running; }
  int Port() const { return port_; }
  double ResidentMb() const {
    return statusMegabytes(QString::number(process_.processId()), "VmRSS");
  }
  double PeakMb() const { return statusMegabytes(QString::number(process_.processId()), "VmHWM"); }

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
// came back within `within` (two seconds unless said).
bool normalRequest(int port, const std::string& request,
                   std::chrono::milliseconds within = std::chrono::seconds(2)) {
  const int fd = connectFrom("127.0.0.1", port);
  if (fd < 0) return false;
  std::string reply;
  const auto limit = Clock::now() + within;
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
    ->Args({2 * kSlowClients, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The normal client's request.
std::string connectionTest() {
  return "POST /p_getconn.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(4 + std::strlen(kKey)) + "\r\nConnection: close\r\n\r\nkey=" + kKey;
}

// A POST of `body` with the extra header lines `headers`.
std::string postRequest(const std::string& page, const std::string& body,
                        const std::string& headers = {}) {
  return "POST /" + page + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
         "Content-Type: application/x-www-form-urlencoded\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends the request whole and reads the answer until the server closes: its
// status, 0 when none came within a minute.
int exchange(int port, const std::string& request) {
  const int fd = connectFrom("127.0.0.1", port);
  if (fd < 0) return 0;
  std::string reply;
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, 60000) > 0) {
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      reply.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

// The normal client's times while `busy` holds (at most `most` requests),
// one request after another each on a new connection; an answer later than
// `within` counts as lost.
struct NormalFigures {
  int requests = 0, lost = 0;
  double p50Ms = 0, p99Ms = 0, maxMs = 0;
};
NormalFigures normalClientWhile(int port, const std::function<bool()>& busy,
                                std::chrono::milliseconds within, int most = 100000) {
  std::vector<double> latencies;
  NormalFigures figures;
  const std::string request = connectionTest();
  while (busy() && static_cast<int>(latencies.size()) < most) {
    const auto start = Clock::now();
    if (!normalRequest(port, request, within)) ++figures.lost;
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(kNormalPace);
  }
  if (latencies.empty()) return figures;
  std::sort(latencies.begin(), latencies.end());
  figures.requests = static_cast<int>(latencies.size());
  figures.p50Ms = latencies[latencies.size() / 2];
  figures.p99Ms = latencies[latencies.size() * 99 / 100];
  figures.maxMs = latencies.back();
  return figures;
}

void reportNormal(benchmark::State& state, const NormalFigures& figures) {
  state.counters["normal_requests"] = figures.requests;
  state.counters["normal_lost"] = figures.lost;
  state.counters["normal_p50_ms"] = figures.p50Ms;
  state.counters["normal_p99_ms"] = figures.p99Ms;
  state.counters["normal_max_ms"] = figures.maxMs;
}

std::string wrongPasswordPost(const std::string& password) {
  return postRequest("p_getauthwithpw.asp",
                     std::string("key=") + kKey + "&pno=12345678&pw=" + password);
}

// 300 clients at once from the program's own address post a wrong password
// for the demo account, twice each (the second meets the back-off the first
// began), beside the normal client; an answer later than ten seconds (the
// program's budget) counts as lost.
void BM_NormalClientBesideWrongPasswords(benchmark::State& state) {
  const int posters = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProgram server(true);
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    for (int n = 0; n < 6; ++n)
      exchange(server.Port(), wrongPasswordPost("first" + std::to_string(n)));
    std::atomic<int> left{posters}, answered{0};
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (int c = 0; c < posters; ++c)
      clients.emplace_back([&, c] {
        for (int n = 0; n < 2; ++n)
          if (exchange(server.Port(),
                       wrongPasswordPost("w" + std::to_string(c) + "x" + std::to_string(n))) == 200)
            ++answered;
        --left;
      });
    const NormalFigures figures = normalClientWhile(
        server.Port(), [&] { return left > 0; }, std::chrono::seconds(10));
    for (std::thread& client : clients) client.join();
    reportNormal(state, figures);
    state.counters["password_posts_answered"] = answered.load();
    state.counters["posts_done_s"] = std::chrono::duration<double>(Clock::now() - start).count();
  }
}
BENCHMARK(BM_NormalClientBesideWrongPasswords)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Bodies of 61 KB that decode to 64 MB, sent with Content-Encoding: four at
// once to the connection test (a 64 KB page), then one to the upload page:
// the server's peak and settled memory, and the statuses.
void BM_CompressedBodies(benchmark::State& state) {
  const QByteArray packed = qCompress(QByteArray(64 * 1024 * 1024, 'a'), 9).mid(4);
  const std::string body(packed.constData(), static_cast<size_t>(packed.size()));
  for (auto _ : state) {
    ServerProgram server;
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    std::atomic<int> refused{0};
    std::vector<std::thread> senders;
    for (int n = 0; n < 4; ++n)
      senders.emplace_back([&] {
        if (exchange(server.Port(),
                     postRequest("p_getconn.asp", body, "Content-Encoding: gzip\r\n")) == 415)
          ++refused;
      });
    for (std::thread& sender : senders) sender.join();
    if (exchange(server.Port(),
                 postRequest("p_update_err_rec.asp", body, "Content-Encoding: gzip\r\n")) == 415)
      ++refused;
    std::this_thread::sleep_for(std::chrono::seconds(2));  // settled
    state.counters["compressed_KB"] = static_cast<double>(body.size()) / 1024;
    state.counters["refused_415"] = refused.load();
    state.counters["rss_peak_MB"] = server.PeakMb();
    state.counters["rss_after_MB"] = server.ResidentMb();
  }
}
BENCHMARK(BM_CompressedBodies)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bodies of 64 KB of one-letter fields ("a&a&..."): 1,000 one after another,
// then 200 clients posting them (at most 2,000 each) beside 300 requests of the
// normal client.
void BM_FieldFloods(benchmark::State& state) {
  std::string form = std::string("key=") + kKey;
  while (form.size() + 2 <= 64 * 1024) form += "&a";
  const std::string flood = postRequest("p_getconn.asp", form);
  for (auto _ : state) {
    ServerProgram server;
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    int refused = 0;
    for (int n = 0; n < 1000; ++n)
      if (exchange(server.Port(), flood) == 400) ++refused;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["after_1000_MB"] = server.ResidentMb();
    std::atomic<int> left{200}, answered{0}, sent{0};
    std::atomic<bool> normalDone{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 200; ++c)
      clients.emplace_back([&] {
        for (int n = 0; n < 2000 && !normalDone; ++n, ++sent)
          if (exchange(server.Port(), flood) != 0) ++answered;
        --left;
      });
    const NormalFigures figures = normalClientWhile(
        server.Port(), [&] { return left > 0; }, std::chrono::seconds(2), 300);
    normalDone = true;
    for (std::thread& client : clients) client.join();
    state.counters["peak_MB"] = server.PeakMb();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["after_200_clients_MB"] = server.ResidentMb();
    state.counters["refused_400_of_1000"] = refused;
    state.counters["flood_posts"] = sent.load();
    state.counters["flood_posts_answered"] = answered.load();
    reportNormal(state, figures);
  }
}
BENCHMARK(BM_FieldFloods)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sixteen threads on 127.0.0.1 guess the demo campus login for a minute; once
// eleven wrong answers came (the back-off is past ten seconds), its learner
// logs in with the right password from the same address: how long that took,
// and the wrong answers the guessers got in the minute.
void BM_LearnerLoginBesideGuessers(benchmark::State& state) {
  const auto loginPost = [](const std::string& password) {
    return postRequest("p_getlogin.asp",
                       std::string("key=") + kKey + "&login=student01&password=" + password);
  };
  for (auto _ : state) {
    ServerProgram server(true);
    if (!server.Running()) return state.SkipWithError("velmora-server did not start");
    exchange(server.Port(), loginPost("right123"));  // sets the password
    std::atomic<bool> guessing{true};
    std::atomic<int> wrong{0};
    const auto start = Clock::now();
    std::vector<std::thread> guessers;
    for (int g = 0; g < 16; ++g)
      guessers.emplace_back([&, g] {
        for (int n = 0; guessing; ++n)
          if (exchange(server.Port(),
                       loginPost("g" + std::to_string(g) + "x" + std::to_string(n))) == 200)
            ++wrong;
      });
    while (wrong < 11 && Clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto loginStart = Clock::now();
    const int status = exchange(server.Port(), loginPost("right123"));
    state.counters["learner_login_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - loginStart).count();
    state.counters["learner_status"] = status;
    while (Clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.counters["guess_answers_in_a_minute"] = wrong.load();
    guessing = false;
    server.Stop();  // the guessers' last posts end with it
    for (std::thread& guesser : guessers) guesser.join();
  }
}
BENCHMARK(BM_LearnerLoginBesideGuessers)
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
