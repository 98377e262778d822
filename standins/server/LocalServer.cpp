#include "standins/server/LocalServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/CurlTransfer.h"
#include "platform/Database.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/GuardedHttpServer.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

constexpr char kListenAddress[] = "127.0.0.1";
// Pages that take whole result pages in a form need room.
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;
// A client that sends or reads nothing for this long loses its connection.
// A whole request has a deadline of its own (ConnectionLimits), so that a
// client sending a byte now and then cannot hold a serving thread either.
constexpr time_t kReadWriteTimeoutSeconds = 5;
// Serving threads: twice the connections whose request is still arriving
// (ConnectionLimits::arrivingConnections), so that however many clients send
// slowly or nothing, half the threads serve the requests that are in.
constexpr size_t kServingThreads = 256;
// After a body this large is answered, the memory it took goes back to the
// system (the allocator would otherwise keep it in the serving thread's arena).
constexpr qsizetype kTrimAfterBytes = 1024 * 1024;
// Larger bodies than the program's posts (1 MB, or one long row) wait their
// turn before they are read; one that waits longer than this is refused.
constexpr size_t kHugeBodyBytes = 2 * 1024 * 1024;
constexpr auto kHugeBodyWait = std::chrono::seconds(60);

// The Content-Length the request gave, 0 when none.
size_t contentLength(const httplib::Request& req) {
  return std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
}

// Takes `turn` within `limit`, giving up early when the connection was
// dropped meanwhile (a waiting request still counts among the arriving ones).
bool waitTurn(std::binary_semaphore& turn, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (GuardedHttpServer::StillWanted()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    if (turn.try_acquire_for(std::min(left, std::chrono::milliseconds(100)))) return true;
  }
  return false;
}

// True when the request says its body is encoded other than as it stands.
bool compressed(const httplib::Request& req) {
  for (size_t n = 0; n < req.get_header_value_count("Content-Encoding"); ++n) {
    const QByteArray coding =
        QByteArray::fromStdString(req.get_header_value("Content-Encoding", n));
    if (coding.trimmed().toLower() != "identity") return true;
  }
  return false;
}

// The status that refuses the request's body before it is read, or 0. A body
// must announce its length, once: one without (chunked) would be read
// whatever its size, and two lengths, or a length beside chunked, leave the
// end of the body in doubt. The program always sends one Content-Length and
// never compresses a body: the HTTP library would decode a compressed one
// whole, a thousand times its length and past every limit set on it.
int bodyRefusal(const httplib::Request& req, size_t length, size_t limit) {
  const size_t lengths = req.get_header_value_count("Content-Length");
  const bool encoded = req.has_header("Transfer-Encoding");
  if (lengths > 1 || (lengths == 1 && encoded)) return 400;
  if (encoded) return 411;
  if (compressed(req)) return 415;
  if (length > limit) return 413;
  return 0;
}

// Counts the fields of a form as its bytes arrive (a field ends at each "&"),
// so that a request of more fields than any the program sends is refused
// before the rest of it is read or any of it decoded.
class FieldCounter {
 public:
  explicit FieldCounter(const std::string& query)
      : fields_(query.empty()
                    ? 0
                    : 1 + static_cast<size_t>(std::count(query.begin(), query.end(), '&'))) {}
  // False once the fields are more than the bound.
  bool Add(const char* data, size_t size) {
    if (size > 0 && !inBody_) {
      inBody_ = true;
      ++fields_;
    }
    fields_ += static_cast<size_t>(std::count(data, data + size, '&'));
    return fields_ <= kMaxFormFields;
  }
  size_t Fields() const { return fields_; }

 private:
  size_t fields_;
  bool inBody_ = false;
};

QString pageOf(const QString& path) { return path.startsWith('/') ? path.mid(1) : path; }

std::string queryOf(const httplib::Request& req) {
  const size_t question = req.target.find('?');
  return question == std::string::npos ? std::string() : req.target.substr(question + 1);
}

// The request as the pages read it; the body is taken over, not copied.
FormRequest toFormRequest(const httplib::Request& req, QByteArray body, FormEncoding encoding) {
  FormRequest request;
  request.method = QString::fromStdString(req.method);
  request.path = QString::fromStdString(req.path);
  request.page = pageOf(request.path);
  request.rawBody = std::move(body);
  request.rawQuery = QByteArray::fromStdString(queryOf(req));
  request.contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));
  request.fields = DecodeFormFields(request.rawQuery, encoding);
  AppendFormFields(request.fields, request.rawBody, encoding);
  request.IndexFields();
  return request;
}

}  // namespace

LocalServer::LocalServer(ServerSettings settings) : settings_(std::move(settings)) {
  RegisterAllPages(pages_);
  const QString path =
      settings_.dataFile.isEmpty() ? QStringLiteral(":memory:") : settings_.dataFile;
  db_ = Database::Open(path, true);
  if (!db_) return;
  // A write-ahead log: each upload post is one commit, synced once, where the
  // rollback journal syncs several times.
  db_->ExecScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
  accounts_ = std::make_unique<AccountStore>(*db_);
  bool schemaOk = accounts_->EnsureSchema();
  for (const QString& sql : pages_.Schemas()) schemaOk = schemaOk && db_->ExecScript(sql);
  if (!schemaOk) {
    accounts_.reset();
    db_.reset();
  }
}

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start(int port) {
  if (!IsReady() || http_) return false;
  auto http = std::make_unique<GuardedHttpServer>(Settings().connectionLimits);
  throttle_.AllowHolds();
  http->set_payload_max_length(kMaxBodyBytes);
  // The browser keeps its connections open; a short idle limit lets Stop()
  // end within a second instead of waiting for them.
  http->set_keep_alive_timeout(1);
  // SO_REUSEADDR only: a restart may take the port over from connections in
  // TIME_WAIT, but a second server never shares a port another one listens on
  // (the library's default SO_REUSEPORT would split the requests between them).
  // TCP_NODELAY: a reused connection would otherwise wait for the delayed
  // acknowledgement (about 40 ms) on every request. Accepted connections take
  // it over from the listening socket.
  socket_t listening = INVALID_SOCKET;
  http->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    listening = sock;
  });
  http->set_tcp_nodelay(true);
  http->set_keep_alive_max_count(1000);
  http->set_read_timeout(kReadWriteTimeoutSeconds, 0);
  http->set_write_timeout(kReadWriteTimeoutSeconds, 0);
  http->new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
  // Once the headers are in: a body larger than its page takes is refused
  // unread (only the upload pages take large ones), and the rest of the
  // request is due at the body's pace.
  http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const Page* page = pages_.Find(pageOf(QString::fromStdString(req.path)));
    const size_t limit = page && page->takesLargeBodies ? kMaxBodyBytes : kSmallBodyBytes;
    const size_t length = contentLength(req);
    const int refusal = bodyRefusal(req, length, limit);
    if (refusal != 0) {
      res.status = refusal;
      GuardedHttpServer::CloseAfterAnswer();
      return httplib::Server::HandlerResponse::Handled;
    }
    if (length > 0) GuardedHttpServer::BodyStarts();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // The body is read here, whole, straight into the buffer the pages read:
  // the library's own reading refuses every form body above its built-in
  // 8 KB (whatever the payload limit), and an upload brings far more.
  http->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& content) {
    const size_t length = contentLength(req);
    const bool huge = length > kHugeBodyBytes;
    if (huge) {
      if (!waitTurn(hugeBodies_, kHugeBodyWait)) {
        res.status = 503;
        GuardedHttpServer::CloseAfterAnswer();
        return;
      }
      GuardedHttpServer::BodyStarts();  // its pace counts from now
    }
    QByteArray body;
    if (length > 0) body.reserve(static_cast<qsizetype>(std::min(length, kMaxBodyBytes)));
    FieldCounter fields(queryOf(req));
    // No page takes files: a multipart body is read past, as before.
    const bool read = req.is_multipart_form_data()
                          ? content([](const httplib::MultipartFormData&) { return true; },
                                    [](const char*, size_t) { return true; })
                          : content([&body, &fields](const char* data, size_t size) {
                              if (!fields.Add(data, size)) return false;
                              body.append(data, static_cast<qsizetype>(size));
                              return true;
                            });
    GuardedHttpServer::RequestArrived();
    if (fields.Fields() > kMaxFormFields) {
      res.status = 400;
      GuardedHttpServer::CloseAfterAnswer();  // the rest of the body is not read
      if (huge) hugeBodies_.release();
      return;
    }
    const bool trim = body.capacity() > kTrimAfterBytes;
    if (read) Serve(req, std::move(body), res);  // otherwise the library has set the refusal
    if (trim) malloc_trim(0);
    if (huge) hugeBodies_.release();
  });
  http->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    GuardedHttpServer::RequestArrived();
    FieldCounter fields(queryOf(req));
    if (!fields.Add(req.body.data(), req.body.size())) {
      res.status = 400;
      return;
    }
    Serve(req, QByteArray::fromStdString(req.body), res);
  });

  int bound = port;
  if (port == 0) {
    bound = http->bind_to_any_port(kListenAddress);
  } else if (!http->bind_to_port(kListenAddress, port)) {
    bound = -1;
  }
  if (bound <= 0) return false;
  // The library listens with a queue of 5 connections; many clients
  // connecting at once would see refusals and one-second retries. Listening
  // again on the bound socket only makes its queue longer.
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
  port_ = bound;
  http_ = std::move(http);
  thread_ = std::thread([server = http_.get()] { server->listen_after_bind(); });
  // The socket already accepts connections (the kernel queues them); wait only
  // until the serving loop runs, so that Stop() always reaches it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!http_->is_running() && std::chrono::steady_clock::now() < limit)
    std::this_thread::yield();
  return http_->is_running();
}

void LocalServer::Stop() {
  if (!http_) return;
  // The program's requests keep their connections open for the next one;
  // closed first, they do not hold the stop for the idle limit.
  CloseIdleConnections();
  // Wrong passwords held for their back-off are answered now.
  throttle_.CutHoldsShort();
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

void LocalServer::SetBeforeAnswer(std::function<void(const QString& page)> hook) {
  beforeAnswer_ = std::move(hook);
}

bool LocalServer::IsRunning() const { return http_ && http_->is_running(); }

QString LocalServer::Root() const { return "http://" + HostPort() + "/"; }

QString LocalServer::HostPort() const {
  return QString("%1:%2").arg(kListenAddress).arg(port_.load());
}

bool LocalServer::KeyMatches(const QString& clientKey, const QString& key) {
  const QByteArray given = key.toUtf8();
  const QByteArray expected = clientKey.toUtf8();
  if (expected.isEmpty() || given.size() != expected.size()) return false;
  return sodium_memcmp(given.constData(), expected.constData(),
                       static_cast<size_t>(given.size())) == 0;
}

void LocalServer::Serve(const httplib::Request& req, QByteArray body, httplib::Response& res) {
  // The page table is complete once the server is built; the page decides how
  // its form is decoded.
  const Page* page = pages_.Find(pageOf(QString::fromStdString(req.path)));
  const bool large = body.size() > static_cast<qsizetype>(kSmallBodyBytes);
  if (large) largeBodies_.acquire();
  const FormRequest request =
      toFormRequest(req, std::move(body), page ? page->formEncoding : FormEncoding::Cp950);
  received_.Add(request);
  if (beforeAnswer_) beforeAnswer_(request.page);

  PageReply reply;
  {
    const ServerSettings settings = Settings();
    const bool methodOk = page && ((request.method == "POST" && page->acceptsPost) ||
                                   (request.method == "GET" && page->acceptsGet));
    if (!methodOk) {
      reply = PageReply::NotFound();
    } else if (page->checksKey && !KeyMatches(settings.clientKey, request.Value("key"))) {
      reply = PageReply::Text(kErrKey);
    } else {
      PageContext context(*db_, *accounts_, dataLock_, settings, Root(), HostPort(), throttle_,
                          recentLogins_, QString::fromStdString(req.remote_addr));
      try {
        reply = page->handler(context, request);
      } catch (const std::exception&) {
        reply = PageReply::Text(kErrServer);
        reply.status = 500;
      }
    }
  }
  res.status = reply.status;
  res.set_content(reply.body.toStdString(), reply.contentType);
  if (large) largeBodies_.release();
}

void LocalServer::SetVersion(const QString& type, const QString& version) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  if (type == "vlm") settings_.vlmVersion = version;
  if (type == "big") settings_.bigVersion = version;
}

void LocalServer::SetNewsAddress(const QString& address) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.newsAddress = address;
}

void LocalServer::SetWebEngineRoot(const QString& root) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.webEngineRoot = root;
}

void LocalServer::SetServerOnline(bool online) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.serverOnline = online;
}

void LocalServer::SetWebEngineOnline(bool online) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.webEngineOnline = online;
}

void LocalServer::SetDateTime(const QDateTime& now) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.fixedNow = now;
}

ServerSettings LocalServer::Settings() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return settings_;
}

bool LocalServer::AddAccount(const QString& pno, const QString& password) {
  std::lock_guard<std::mutex> guard(dataLock_);
  return accounts_ && accounts_->AddAccount(pno, password);
}

bool LocalServer::AddCampusLogin(const QString& login, const QString& host) {
  std::lock_guard<std::mutex> guard(dataLock_);
  return accounts_ && accounts_->AddCampusLogin(login, host);
}

bool LocalServer::SeedDemo(const QString& password) {
  std::lock_guard<std::mutex> guard(dataLock_);
  if (!accounts_) return false;
  const bool accountOk =
      accounts_->Exists(kDemoAccount) || accounts_->AddAccount(kDemoAccount, password);
  return accountOk && accounts_->AddCampusLogin(kDemoCampusLogin, {});
}

QString LocalServer::StoredSettings(const QString& pno) {
  std::lock_guard<std::mutex> guard(dataLock_);
  return accounts_ ? accounts_->Settings(pno) : QString();
}

void LocalServer::WithDatabase(const std::function<void(Database&)>& work) {
  std::lock_guard<std::mutex> guard(dataLock_);
  if (db_) work(*db_);
}

}  // namespace vm::standin
