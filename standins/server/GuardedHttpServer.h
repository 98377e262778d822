#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>

#include "standins/server/ServerSettings.h"

namespace vm::standin {

// The HTTP server of the stand-in: cpp-httplib's request handling over
// connections it guards itself, with a deadline for each request and a
// bound on the connections whose request is still arriving, whoever sends
// them (see ConnectionLimits).
class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionLimits limits = {}) : limits_(limits) {}

  // Called by a handler once the headers are read and a body follows: from
  // now on the connection's deadline is that of the body.
  static void BodyStarts();
  // Called by a handler that answers without reading the body it was sent:
  // the connection closes after the answer (the rest of the body would
  // otherwise be read as the next request).
  static void CloseAfterAnswer();
  // Called by a handler once the whole request is in (the body read, or
  // none): the connection no longer counts among the arriving ones.
  static void RequestArrived();
  // False once the connection was dropped to make room for others; a
  // handler that waits before it reads the body gives up then.
  static bool StillWanted();

 private:
  // A connection being served, as the bound on arriving ones sees it.
  struct Connection {
    socket_t sock = INVALID_SOCKET;
    bool arriving = false;
    std::list<Connection*>::iterator place;
    std::atomic<bool> dropped{false};
    // When its serving thread last received bytes of it (steady clock).
    std::atomic<std::chrono::steady_clock::rep> lastReceived{0};
    std::chrono::steady_clock::time_point takenUp = std::chrono::steady_clock::now();
  };

  bool process_and_close_socket(socket_t sock) override;
  // The connection awaits a request: it joins the arriving ones last, and the
  // one waiting longest is dropped when they are more than the bound (see
  // Receiving).
  void Arrives(Connection& connection);
  // Whether bytes of the connection's request are coming in right now: some
  // wait unread, or some were read a moment ago. Such a connection, and one
  // just taken up, is dropped only when all are so: a request sent at once
  // (or a body coming at full speed) is not lost because many others
  // connected before its serving thread read it.
  static bool Receiving(const Connection& connection);
  void Arrived(Connection& connection);

  const ConnectionLimits limits_;
  std::mutex lock_;
  std::list<Connection*> arriving_;  // the longest waiting first
};

}  // namespace vm::standin
