#pragma once
#include <curl/curl.h>

#include <QString>
#include <memory>

namespace vm {

// The libcurl set-up every transfer of the program shares (requests and
// downloads alike), so that one rule holds for all of them.

// A fresh easy handle (nullptr when libcurl has none); libcurl is initialised
// first, once per program.
CURL* NewCurlHandle();

// Sets on a fresh handle: the address; http and https only, for redirects too
// (followed, at most 5); https certificates and host names verified; no
// signals; the loopback server never reached through a proxy (the user's own
// no_proxy list is kept); no connection to a loopback port where another
// user's program listens (ServerOwner.h); the connection limit and the limit of the whole
// transfer (0: none); `errorText` (CURL_ERROR_SIZE bytes) for libcurl's
// message of a failure.
void SetUpCurlTransfer(CURL* curl, const QString& url, int connectMs, int totalMs, char* errorText);

// The connections, name look-ups and TLS sessions that the program's requests
// share, so that requests to one server one after the other go over one
// open connection (on a real network each new one costs round trips and a
// TLS handshake). Transfers on any thread may use it at the same time.
class SharedConnections {
 public:
  SharedConnections();
  ~SharedConnections();  // closes the connections it keeps
  SharedConnections(const SharedConnections&) = delete;
  SharedConnections& operator=(const SharedConnections&) = delete;
  CURLSH* Handle() const { return share_; }

 private:
  CURLSH* share_ = nullptr;
};

// The pool the next request joins; a transfer keeps the pool it joined
// alive until it ends.
std::shared_ptr<SharedConnections> ConnectionPool();

// Lets go of the pool: the open connections close once no transfer uses them
// any longer, and later requests connect anew. A server that is about to
// stop in this process calls it, so that it does not wait for idle
// connections of ours.
void CloseIdleConnections();

}  // namespace vm
