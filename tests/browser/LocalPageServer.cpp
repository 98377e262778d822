/*
 * Runs an HTTP server on its own thread and answers from stored pages or a default one. The
 * handler and the test share the request and page lists, so each access takes the lock.
 */
#include "tests/browser/LocalPageServer.h"

#include <httplib.h>

#include "platform/WaitUntil.h"

namespace vm::test {

LocalPageServer::LocalPageServer() : server_(std::make_unique<httplib::Server>()) {
  auto answer = [this](const httplib::Request& req, httplib::Response& res) {
    const QString path = QString::fromStdString(req.path);
    const QString target = QString::fromStdString(req.target);
    // Without a question mark the query is recorded as empty.
    const int mark = target.indexOf('?');
    QByteArray page = "<html><head><title>served " + path.toUtf8() +
                      "</title></head><body><p id='answer'>served " + path.toUtf8() +
                      "</p></body></html>";
    {
      std::lock_guard<std::mutex> guard(lock_);
      requests_.append({QString::fromStdString(req.method), path,
                        mark < 0 ? QString() : target.mid(mark + 1),
                        QByteArray::fromStdString(req.body)});
      // The loop does not stop at a match, so the page set last for a path wins.
      for (const auto& [pagePath, html] : pages_)
        if (pagePath == path) page = html;
    }
    res.set_content(page.toStdString(), "text/html; charset=utf-8");
  };
  // One request per connection, so that stopping never waits for an idle
  // keep-alive connection of the browser.
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", answer);
  server_->Post(".*", answer);
  // Binding before the thread starts makes the port known when the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Neither a request nor stop() should come before the server is listening.
  WaitUntil([this] { return server_->is_running(); }, 10000);
}

LocalPageServer::~LocalPageServer() {
  // Stopping ends the listening call; without it join() would wait forever.
  server_->stop();
  thread_.join();
}

QString LocalPageServer::Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

void LocalPageServer::SetPage(const QString& path, const QByteArray& html) {
  std::lock_guard<std::mutex> guard(lock_);
  pages_.append({path, html});
}

QList<LocalPageServer::Received> LocalPageServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

}  // namespace vm::test
