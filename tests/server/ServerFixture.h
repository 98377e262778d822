#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Cp950.h"
#include "standins/server/LocalServer.h"

namespace vm::test {

inline constexpr char kTestKey[] = "testkey";

// A reply as the client sees it: status and the raw body bytes.
struct RawReply {
  int status = 0;
  QByteArray body;
  QString Text() const { return FromCp950(body); }
};

// A form value as the program sends it: CP950 bytes, percent-encoded.
inline QByteArray Encoded(const QString& value) { return ToCp950(value).toPercentEncoding(); }

// One exchange of a table of cases: the fields after `key` and the exact reply.
struct FieldsAndReply {
  QByteArray fields;
  QByteArray reply;
};

// Starts a local server on a free port of 127.0.0.1 for each test.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ServerSettings settings = Settings();
    settings.clientKey = kTestKey;
    server_ = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(server_->Start(0));
  }
  void TearDown() override { server_->Stop(); }
  // The settings a test's server starts with.
  virtual standin::ServerSettings Settings() const { return {}; }

  // Posts `body` as it stands, with each of `contentTypes` as a Content-Type
  // header in that order (none at all when the list is empty).
  RawReply PostRaw(const QString& page, const QByteArray& body,
                   const QList<QByteArray>& contentTypes = {"application/x-www-form-urlencoded"},
                   const char* source = kOwnAddress) {
    QByteArray head = "POST /" + page.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray& type : contentTypes) head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return ExchangeRaw(head + body, source);
  }

  // Posts the client key and then `fields` ("name=value&..." already encoded).
  RawReply Post(const QString& page, const QByteArray& fields = {}) {
    return PostFrom(kOwnAddress, page, fields);
  }

  // The same from another address of 127.0.0.0/8 (another client machine).
  RawReply PostFrom(const char* source, const QString& page, const QByteArray& fields = {}) {
    QByteArray body = QByteArray("key=") + kTestKey;
    if (!fields.isEmpty()) body += "&" + fields;
    return PostRaw(page, body, {"application/x-www-form-urlencoded"}, source);
  }

  // A connection to the server from `source`, or -1.
  int ConnectFrom(const char* source) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server_->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  static constexpr char kOwnAddress[] = "127.0.0.1";

  // Posts each case to `page` in order and checks the exact reply bytes.
  void ExpectReplies(const QString& page, const std::vector<FieldsAndReply>& cases) {
    for (const FieldsAndReply& c : cases) {
      SCOPED_TRACE((page + " " + c.fields).toStdString());
      EXPECT_EQ(Post(page, c.fields).body, c.reply);
    }
  }

  std::unique_ptr<standin::LocalServer> server_;

  // Sends the request bytes over a plain socket (so that no client library
  // adds headers of its own) and reads the reply until the server closes.
  RawReply ExchangeRaw(const QByteArray& request, const char* source) {
    const int fd = ConnectFrom(source);
    QByteArray reply;
    if (fd >= 0 &&
        ::send(fd, request.constData(), static_cast<size_t>(request.size()), 0) == request.size()) {
      char buffer[4096];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
    }
    if (fd >= 0) ::close(fd);
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/1.1 ") || headEnd < 0) return {};
    return {reply.mid(9, 3).toInt(), reply.mid(headEnd + 4)};
  }
};

}  // namespace vm::test
