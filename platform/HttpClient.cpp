#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/CurlTransfer.h"
#include "platform/WaitUntil.h"

namespace vm {

// One exchange as its worker thread sees it: what to send, and the reply it
// fills in. Nothing else is shared with the thread that asked.
struct HttpExchange {
  QString url;
  QByteArray postBody;
  bool post = false;
  HttpTimeouts timeouts;
  FormEncoding encoding = FormEncoding::Cp950;
  HttpReply reply;
  bool tooLarge = false;
  qint64 maxReplyBytes() const {
    return std::clamp<qint64>(timeouts.maxReplyBytes, 0, kMaxReplyBytes);
  }
  std::atomic<bool> done{false};
  // Set when nobody wants the reply any longer: the transfer stops.
  std::atomic<bool> abandoned{false};
  std::mutex lock;
  std::condition_variable ended;
  // The background request told of the end; null once it is gone (guarded
  // by `lock`).
  BackgroundPost* receiver = nullptr;
};

namespace {

// How long a request may hold the window thread before its events run: a
// reply from a near server comes sooner and costs no round of window work;
// a slower one leaves the windows alone for less than a frame.
constexpr auto kQuietWait = std::chrono::milliseconds(10);

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto* exchange = static_cast<HttpExchange*>(target);
  const size_t bytes = size * count;
  if (exchange->reply.body.size() + static_cast<qint64>(bytes) > exchange->maxReplyBytes()) {
    exchange->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  exchange->reply.body.append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

// Ends an abandoned transfer: libcurl asks at least about once a second,
// also while the server is silent.
int stopWhenAbandoned(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<HttpExchange*>(target)->abandoned ? 1 : 0;
}

// The Content-Type of a form POST.
const char* formContentType(FormEncoding encoding) {
  return encoding == FormEncoding::Utf8
             ? "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
             : "Content-Type: application/x-www-form-urlencoded; charset=big5";
}

// Runs the exchange to its end on the calling (worker) thread.
void transfer(HttpExchange& exchange) {
  HttpReply& reply = exchange.reply;
  CURL* curl = NewCurlHandle();
  if (!curl) {
    reply.error = "no transfer handle";
    return;
  }
  const std::shared_ptr<SharedConnections> pool = ConnectionPool();
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;

  SetUpCurlTransfer(curl, exchange.url, exchange.timeouts.connectMs, exchange.timeouts.totalMs,
                    errorText);
  if (pool->Handle()) curl_easy_setopt(curl, CURLOPT_SHARE, pool->Handle());
  // A reply that announces more than the cap is refused before it comes.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(exchange.maxReplyBytes()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAbandoned);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (exchange.post) {
    headers = curl_slist_append(headers, formContentType(exchange.encoding));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, exchange.postBody.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(exchange.postBody.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    reply.body.clear();
    reply.error = QStringLiteral("the reply is larger than %1 bytes").arg(exchange.maxReplyBytes());
  } else if (code != CURLE_OK) {
    reply.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    reply.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
  } else if (reply.status < 200 || reply.status > 299) {
    reply.error = QStringLiteral("HTTP status %1").arg(reply.status);
  } else {
    reply.ok = true;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

// The exchange runs on a worker thread while the asking thread waits with
// its events running (windows repaint and take input); the call still
// returns the reply to the code that asked.
std::shared_ptr<HttpExchange> newExchange(const QString& url, const QByteArray* postBody,
                                          const HttpTimeouts& timeouts, FormEncoding encoding) {
  auto exchange = std::make_shared<HttpExchange>();
  exchange->url = url;
  exchange->post = postBody != nullptr;
  if (postBody) exchange->postBody = *postBody;
  exchange->timeouts = timeouts;
  exchange->encoding = encoding;
  if (!IsHttpUrl(url)) exchange->reply.error = "not an http or https address";
  return exchange;
}

HttpReply perform(const QString& url, const QByteArray* postBody, const HttpTimeouts& timeouts,
                  FormEncoding encoding) {
  const std::shared_ptr<HttpExchange> exchange = newExchange(url, postBody, timeouts, encoding);
  if (!IsHttpUrl(url)) return exchange->reply;

  // Off the window thread (or without an application) there are no events
  // to serve: the transfer runs where it was asked for.
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    transfer(*exchange);
    return std::move(exchange->reply);
  }
  std::thread worker([exchange] {
    transfer(*exchange);
    {
      std::lock_guard<std::mutex> guard(exchange->lock);
      exchange->done = true;
    }
    exchange->ended.notify_all();
    WakeWaits();
  });
  {
    std::unique_lock<std::mutex> guard(exchange->lock);
    exchange->ended.wait_for(guard, kQuietWait, [&exchange] { return exchange->done.load(); });
  }
  WaitUntil([&exchange] { return exchange->done.load(); });
  worker.join();
  return std::move(exchange->reply);
}

}  // namespace

bool IsHttpUrl(const QString& url) {
  for (QChar c : url) {
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F) return false;
  }
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || parsed.isRelative()) return false;
  const QString scheme = parsed.scheme();
  return (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

HttpReply HttpClient::Post(const QString& url, const QByteArray& formBody,
                           const HttpTimeouts& timeouts, FormEncoding encoding) {
  return perform(url, &formBody, timeouts, encoding);
}

HttpReply HttpClient::Get(const QString& url, const HttpTimeouts& timeouts) {
  return perform(url, nullptr, timeouts, FormEncoding::Cp950);
}

BackgroundPost::BackgroundPost(const QString& url, const QByteArray& formBody,
                               const HttpTimeouts& timeouts, FormEncoding encoding, Done done)
    : exchange_(newExchange(url, &formBody, timeouts, encoding)), done_(std::move(done)) {
  exchange_->receiver = this;
  if (!IsHttpUrl(url)) {
    QMetaObject::invokeMethod(this, &BackgroundPost::finish, Qt::QueuedConnection);
    return;
  }
  std::thread([exchange = exchange_] {
    transfer(*exchange);
    std::lock_guard<std::mutex> guard(exchange->lock);
    exchange->done = true;
    if (exchange->receiver)
      QMetaObject::invokeMethod(exchange->receiver, &BackgroundPost::finish, Qt::QueuedConnection);
  }).detach();
}

BackgroundPost::~BackgroundPost() {
  std::lock_guard<std::mutex> guard(exchange_->lock);
  exchange_->receiver = nullptr;
  exchange_->abandoned = true;
}

void BackgroundPost::finish() {
  // `done` may delete this object: it runs last, on copies.
  const Done done = done_;
  const HttpReply reply = exchange_->reply;
  if (done) done(reply);
}

}  // namespace vm
