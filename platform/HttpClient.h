#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/FormEncoding.h"

namespace vm {

// The largest reply body a request keeps in memory (32 MB); a larger reply
// is a failed request.
inline constexpr qint64 kMaxReplyBytes = qint64(32) * 1024 * 1024;

// How long one request may take, and how large its reply may be. A
// single-threaded program must never freeze on a silent server, so both time
// limits are always set.
struct HttpTimeouts {
  int connectMs = 10000;
  int totalMs = 30000;
  // A caller that takes smaller replies (a download's pages) sets less.
  qint64 maxReplyBytes = kMaxReplyBytes;
};

// The outcome of one HTTP exchange.
struct HttpReply {
  bool ok = false;  // a reply arrived and its status is 2xx
  long status = 0;  // the HTTP status, 0 when no reply arrived
  QByteArray body;  // the reply body as it came (also for an error status)
  QString error;    // why the exchange failed; never holds the request body
  bool timedOut = false;  // no reply came within the limits
};

// True for a well-formed absolute http:// or https:// URL with a host.
bool IsHttpUrl(const QString& url);

// HTTP over libcurl. A call returns the reply to the code that asked, but
// the transfer runs on a worker thread meanwhile and the asking thread's
// events keep running (WaitUntil): windows repaint and take input, so every
// window action that must not run during a request needs its own guard.
// Called off the window thread, a request simply blocks that thread.
// Requests one after the other reuse the open connections of the shared
// pool. Only http and https are spoken (redirects too); https certificates
// are verified; a reply body over its maxReplyBytes (at most kMaxReplyBytes)
// fails the request.
class HttpClient {
 public:
  // POSTs an application/x-www-form-urlencoded body that is already encoded;
  // its Content-Type names the code page of the form's text.
  static HttpReply Post(const QString& url, const QByteArray& formBody,
                        const HttpTimeouts& timeouts = {},
                        FormEncoding encoding = FormEncoding::Cp950);
  static HttpReply Get(const QString& url, const HttpTimeouts& timeouts = {});
};

struct HttpExchange;

// A POST that nobody waits for: the transfer runs on a worker thread and
// `done` runs later on the window thread, from its event loop, with the
// reply. The window thread never waits for it, so a request started by one
// window never holds another window's wait. Deleting the object abandons the
// transfer: `done` never runs and the worker ends on its own soon after.
class BackgroundPost : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(const HttpReply&)>;
  BackgroundPost(const QString& url, const QByteArray& formBody, const HttpTimeouts& timeouts,
                 FormEncoding encoding, Done done);
  ~BackgroundPost() override;
  BackgroundPost(const BackgroundPost&) = delete;
  BackgroundPost& operator=(const BackgroundPost&) = delete;

 private:
  void finish();

  std::shared_ptr<HttpExchange> exchange_;
  Done done_;
};

}  // namespace vm
