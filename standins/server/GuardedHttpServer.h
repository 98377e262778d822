#pragma once
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "standins/server/ServerSettings.h"

namespace vm::standin {

// The HTTP server of the stand-in: cpp-httplib's request handling over
// connections it guards itself, with a deadline for each request and a cap
// on the connections of one client address (see ConnectionLimits).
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

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Admit(const std::string& address);
  void Leave(const std::string& address);

  const ConnectionLimits limits_;
  std::mutex lock_;
  std::map<std::string, int> openPerAddress_;
};

}  // namespace vm::standin
