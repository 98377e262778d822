#pragma once
#include <httplib.h>

#include <QString>
#include <thread>

namespace vm::test {

// A test's own HTTP server on a free port of 127.0.0.1, serving in its own
// thread from Start() until it is destroyed. Pages are added to Http()
// before Start().
class TestHttpServer {
 public:
  ~TestHttpServer() {
    if (!thread_.joinable()) return;
    http_.stop();
    thread_.join();
  }

  httplib::Server& Http() { return http_; }

  void Start() {
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }

  QString Root() const { return QString("http://127.0.0.1:%1/").arg(port_); }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace vm::test
