#pragma once
#include <QByteArray>
#include <QString>

#include "platform/FormEncoding.h"

namespace vm {

// How long one request may take. A single-threaded program must never freeze
// on a silent server, so both limits are always set.
struct HttpTimeouts {
  int connectMs = 10000;
  int totalMs = 30000;
};

// The outcome of one HTTP exchange.
struct HttpReply {
  bool ok = false;  // a reply arrived and its status is 2xx
  long status = 0;  // the HTTP status, 0 when no reply arrived
  QByteArray body;  // the reply body as it came (also for an error status)
  QString error;    // why the exchange failed; never holds the request body
};

// True for a well-formed absolute http:// or https:// URL with a host.
bool IsHttpUrl(const QString& url);

// Synchronous HTTP over libcurl, one fresh handle per request. Only http and
// https are spoken (redirects too); https certificates are verified.
class HttpClient {
 public:
  // POSTs an application/x-www-form-urlencoded body that is already encoded;
  // its Content-Type names the code page of the form's text.
  static HttpReply Post(const QString& url, const QByteArray& formBody,
                        const HttpTimeouts& timeouts = {},
                        FormEncoding encoding = FormEncoding::Cp950);
  static HttpReply Get(const QString& url, const HttpTimeouts& timeouts = {});
};

}  // namespace vm
