#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace vm::test {

// A small web server on 127.0.0.1 (a free port) for the browser tests. It
// answers every GET and POST with a page that names the path, and records
// what it was sent.
class LocalPageServer {
 public:
  struct Received {
    QString method;
    QString path;
    QString query;  // the raw query text, in the order it was sent
    QByteArray body;
  };

  LocalPageServer();
  ~LocalPageServer();

  // "http://127.0.0.1:<port>/"
  QString Root() const;
  // Pages served at a path, replacing the default answer.
  void SetPage(const QString& path, const QByteArray& html);
  QList<Received> Requests() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  QList<Received> requests_;
  QList<QPair<QString, QByteArray>> pages_;
};

}  // namespace vm::test
