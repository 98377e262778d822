#pragma once
#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace vm::test {

// A small HTTP server on a free port of 127.0.0.1, run in-process, that
// answers each page with scripted replies and records every request. A page
// may hang instead (a half-working server): its requests are held without a
// reply until the server ends, which lets them go first.
class FakeServer {
 public:
  struct Received {
    QString page;     // without the leading "/"
    QByteArray body;  // the bytes as they arrived
    QByteArray contentType;
  };

  FakeServer();
  ~FakeServer();

  // "http://127.0.0.1:<port>/"
  QString Root() const;
  int Port() const { return port_; }

  // Replies to `page` in turn; the last one stays for every later request.
  void Answer(const QString& page, const QList<QByteArray>& replies, int status = 200);
  void Answer(const QString& page, const QByteArray& reply, int status = 200) {
    Answer(page, QList<QByteArray>{reply}, status);
  }
  // Answers `page` with a redirect to `location`.
  void Redirect(const QString& page, const QString& location);
  // Holds every request to `page` without a reply.
  void Hang(const QString& page);
  // Holds every request to a page that has no script (instead of 404).
  void HangEveryOtherPage();
  // Requests held at this moment.
  int HeldRequests() const;

  QList<Received> ReceivedRequests() const;
  QStringList ReceivedPages() const;
  int Count(const QString& page) const;
  // The body of the last request to `page` (empty when none came).
  QByteArray LastBody(const QString& page) const;

 private:
  struct Script {
    QList<QByteArray> replies;
    int status = 200;
    QString location;
    bool hang = false;
  };

  // Holds the calling server thread until the server ends.
  void hold(std::unique_lock<std::mutex>& guard);

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::map<QString, Script> scripts_;
  QList<Received> received_;
  bool hangOthers_ = false;
  bool ending_ = false;
  int held_ = 0;
  std::condition_variable released_;
};

}  // namespace vm::test
