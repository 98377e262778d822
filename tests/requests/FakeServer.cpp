#include "tests/requests/FakeServer.h"

#include "platform/WaitUntil.h"

namespace vm::test {

FakeServer::FakeServer() {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    const QString page = QString::fromStdString(request.path).mid(1);
    std::unique_lock<std::mutex> guard(lock_);
    received_.append({page, QByteArray::fromStdString(request.body),
                      QByteArray::fromStdString(request.get_header_value("Content-Type"))});
    auto it = scripts_.find(page);
    if (it == scripts_.end() ? hangOthers_ : it->second.hang) {
      hold(guard);
      return;
    }
    if (it == scripts_.end()) {
      response.status = 404;
      return;
    }
    Script& script = it->second;
    if (!script.location.isEmpty()) {
      response.set_redirect(script.location.toStdString());
      return;
    }
    const QByteArray reply =
        script.replies.size() > 1 ? script.replies.takeFirst() : script.replies.value(0);
    response.status = script.status;
    response.set_content(reply.toStdString(), "text/plain; charset=big5");
  };
  // One request per connection: a connection the client keeps open would
  // hold the server's stop for its keep-alive time.
  server_.set_keep_alive_max_count(1);
  // Held requests keep their threads until the end: enough for every test.
  server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server_.Post(".*", handle);
  server_.Get(".*", handle);
  // The socket listens from here on; requests wait in its queue until the
  // thread below accepts them.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

FakeServer::~FakeServer() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    ending_ = true;
  }
  released_.notify_all();
  // A stop before the thread has begun listening would be lost.
  WaitUntil([this] { return server_.is_running(); }, 10000);
  server_.stop();
  thread_.join();
}

QString FakeServer::Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

void FakeServer::Answer(const QString& page, const QList<QByteArray>& replies, int status) {
  std::lock_guard<std::mutex> guard(lock_);
  scripts_[page] = Script{replies, status, QString()};
}

void FakeServer::Redirect(const QString& page, const QString& location) {
  std::lock_guard<std::mutex> guard(lock_);
  scripts_[page] = Script{{}, 302, location};
}

void FakeServer::Hang(const QString& page) {
  std::lock_guard<std::mutex> guard(lock_);
  scripts_[page] = Script{{}, 200, QString(), true};
}

void FakeServer::HangEveryOtherPage() {
  std::lock_guard<std::mutex> guard(lock_);
  hangOthers_ = true;
}

int FakeServer::HeldRequests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return held_;
}

void FakeServer::hold(std::unique_lock<std::mutex>& guard) {
  ++held_;
  released_.wait(guard, [this] { return ending_; });
  --held_;
}

QList<FakeServer::Received> FakeServer::ReceivedRequests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return received_;
}

QStringList FakeServer::ReceivedPages() const {
  QStringList pages;
  for (const Received& r : ReceivedRequests()) pages << r.page;
  return pages;
}

int FakeServer::Count(const QString& page) const { return ReceivedPages().count(page); }

QByteArray FakeServer::LastBody(const QString& page) const {
  const QList<Received> all = ReceivedRequests();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->page == page) return it->body;
  }
  return {};
}

}  // namespace vm::test
