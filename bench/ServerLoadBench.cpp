// The local server under load on loopback: many clients at once, each on one
// reused connection, asking a page that does no work beside the connection
// test; then the same beside a burst of wrong passwords. Prints the errors,
// the median and 99th percentile of a request, and the resident memory of
// the process (the server runs in it, the clients too).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

double residentMegabytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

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

}  // namespace

BENCHMARK_MAIN();
