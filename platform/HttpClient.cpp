#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/CurlTransfer.h"
#include "platform/WaitUntil.h"

namespace vm {
namespace {

// One exchange as its worker thread sees it: what to send, and the reply it
// fills in. Nothing else is shared with the thread that asked.
struct Exchange {
  QString url;
  QByteArray postBody;
  bool post = false;
  HttpTimeouts timeouts;
  FormEncoding encoding = FormEncoding::Cp950;
  HttpReply reply;
  bool tooLarge = false;
  std::atomic<bool> done{false};
  std::mutex lock;
  std::condition_variable ended;
};

// How long a request may hold the window thread before its events run: a
// reply from a near server comes sooner and costs no round of window work;
// a slower one leaves the windows alone for less than a frame.
constexpr auto kQuietWait = std::chrono::milliseconds(10);

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto* exchange = static_cast<Exchange*>(target);
  const size_t bytes = size * count;
  if (exchange->reply.body.size() + static_cast<qint64>(bytes) > kMaxReplyBytes) {
    exchange->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  exchange->reply.body.append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

// The Content-Type of a form POST.
const char* formContentType(FormEncoding encoding) {
  return encoding == FormEncoding::Utf8
             ? "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
             : "Content-Type: application/x-www-form-urlencoded; charset=big5";
}

// Runs the exchange to its end on the calling (worker) thread.
void transfer(Exchange& exchange) {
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
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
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
    reply.error = QStringLiteral("the reply is larger than %1 bytes").arg(kMaxReplyBytes);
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
HttpReply perform(const QString& url, const QByteArray* postBody, const HttpTimeouts& timeouts,
                  FormEncoding encoding) {
  if (!IsHttpUrl(url)) {
    HttpReply refused;
    refused.error = "not an http or https address";
    return refused;
  }
  auto exchange = std::make_shared<Exchange>();
  exchange->url = url;
  exchange->post = postBody != nullptr;
  if (postBody) exchange->postBody = *postBody;
  exchange->timeouts = timeouts;
  exchange->encoding = encoding;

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

}  // namespace vm
