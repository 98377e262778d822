#pragma once
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "standins/server/AccountStore.h"
#include "standins/server/FormRequest.h"
#include "standins/server/PageTable.h"
#include "standins/server/PasswordThrottle.h"
#include "standins/server/RecentLogins.h"
#include "standins/server/ReceivedLog.h"
#include "standins/server/ServerSettings.h"

namespace httplib {
class Request;
class Response;
}  // namespace httplib

namespace vm {
class Database;
}

namespace vm::standin {

class GuardedHttpServer;

// The demo account and campus login that SeedDemo creates.
inline constexpr char kDemoAccount[] = "12345678";
inline constexpr char kDemoCampusLogin[] = "student01";
inline constexpr char kDefaultDemoPassword[] = "demo1234";

// The stand-in of the maker's server: an HTTP server on 127.0.0.1 that
// answers the p_ pages in Big5, keeps its accounts in an SQLite file and
// records every request it received. It runs in a background thread, so a
// test starts it in-process and talks to it like the program does.
class LocalServer {
 public:
  explicit LocalServer(ServerSettings settings = {});
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // False when the data file could not be opened (the server cannot start).
  bool IsReady() const { return db_ != nullptr; }

  // Listens on 127.0.0.1 at `port` (0 picks a free port) and serves in a
  // background thread. False when the port cannot be bound or the server
  // is not ready or already running.
  bool Start(int port = 0);
  void Stop();
  bool IsRunning() const;
  int Port() const { return port_; }
  QString Root() const;      // "http://127.0.0.1:<port>/"
  QString HostPort() const;  // "127.0.0.1:<port>"

  // Values the answers are made of.
  // `type` "vlm" (the current version) or "big" (the last version that
  // needs a new installation); other types are ignored.
  void SetVersion(const QString& type, const QString& version);
  void SetNewsAddress(const QString& address);
  void SetWebEngineRoot(const QString& root);  // empty: this server
  void SetServerOnline(bool online);
  void SetWebEngineOnline(bool online);
  void SetDateTime(const QDateTime& now);  // invalid: the clock
  ServerSettings Settings() const;

  // Accounts.
  bool AddAccount(const QString& pno, const QString& password);
  // A campus login without a password; `host` names the server that holds
  // it (empty: this server).
  bool AddCampusLogin(const QString& login, const QString& host = {});
  // The demo account kDemoAccount with `password` and the demo campus login
  // kDemoCampusLogin (password set at its first login). An account that is
  // there already keeps its data.
  bool SeedDemo(const QString& password = kDefaultDemoPassword);
  // The settings copy stored for an account.
  QString StoredSettings(const QString& pno);
  // Runs `work` on the server's database while no page runs.
  void WithDatabase(const std::function<void(Database&)>& work);

  // What arrived, in order.
  std::vector<FormRequest> Received() const { return received_.All(); }
  std::optional<FormRequest> LastReceived(const QString& page = {}) const {
    return received_.Last(page);
  }
  int ReceivedCount(const QString& page = {}) const { return received_.Count(page); }
  void ClearReceived() { received_.Clear(); }

  // Runs on the server's thread before each page is answered, with the
  // page's name; a test makes the server slow or holds a reply with it.
  // Set it before requests come.
  void SetBeforeAnswer(std::function<void(const QString& page)> hook);

 private:
  void Serve(const httplib::Request& req, QByteArray body, httplib::Response& res);
  static bool KeyMatches(const QString& clientKey, const QString& key);

  ServerSettings settings_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<AccountStore> accounts_;
  PageTable pages_;
  ReceivedLog received_;
  PasswordThrottle throttle_;
  RecentLogins recentLogins_;
  // Large bodies are decoded and answered one at a time: a decoded form of
  // small fields takes several times its body, and uploads at once must not
  // multiply that.
  std::binary_semaphore largeBodies_{1};
  // Bodies larger than any post of the program are also read one at a time,
  // so that clients sending many of them at once cannot hold them all.
  std::binary_semaphore hugeBodies_{1};
  // Guards settings_ (each page takes a copy).
  mutable std::mutex settingsLock_;
  // Guards db_ and accounts_: one connection, taken by a page on its first
  // use of the data and held until it answers; the slow password hash runs
  // outside it.
  mutable std::mutex dataLock_;
  std::unique_ptr<GuardedHttpServer> http_;
  std::thread thread_;
  std::atomic<int> port_{0};
  std::function<void(const QString& page)> beforeAnswer_;
};

}  // namespace vm::standin
