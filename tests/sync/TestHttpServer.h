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

  TestHttpServer() {
    // The program keeps its connections open for the next request; the
    // library's default would hold each of them, and the server's end, for
    // 5 idle seconds when the server stops.
    http_.set_keep_alive_timeout(1);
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
