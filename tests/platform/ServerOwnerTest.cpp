/*
 * Pins down how the owner of a listening socket decides whether a server URL is trusted. The first
 * test listens from this process and expects trust for every URL it tries, then checks the
 * loopback test on bare socket addresses. The second starts a listener under another user and
 * expects refusal under three spellings of the loopback. It needs the rights to switch user and
 * skips itself without them.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ServerOwner.h"
#include "tests/support/ForeignListener.h"

namespace vm {
namespace {

// A listener of this process on a free port of 127.0.0.1.
class OwnListener {
 public:
  OwnListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The braces leave sin_port at 0, so bind picks the port and getsockname has to read it back
    // before port_ can be set.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(socket_, 4);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~OwnListener() { ::close(socket_); }
  int Port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST(ServerOwner, LoopbackServerIsTrustedOnlyWhenItsListenerIsTheUsersOwn) {
  OwnListener own;
  const QString ownPort = QString::number(own.Port());
  const struct {
    QString url;
    bool trusted;
  } cases[] = {
      {"http://127.0.0.1:" + ownPort + "/", true},
      {"http://localhost:" + ownPort + "/velmora/", true},
      {"http://127.0.0.1:1/", true},                // nothing listens: nothing is reached
      {"http://192.0.2.1:" + ownPort + "/", true},  // not this machine's loopback
      {"http://server.example/", true},
      {"", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckServerUrl(c.url).trusted, c.trusted) << c.url.toStdString();

  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_addr = in6addr_loopback;
  EXPECT_TRUE(IsLoopbackAddress(reinterpret_cast<sockaddr*>(&v6)));
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(0x7F000102);  // 127.0.1.2
  EXPECT_TRUE(IsLoopbackAddress(reinterpret_cast<sockaddr*>(&v4)));
  v4.sin_addr.s_addr = htonl(0xC0000201);  // 192.0.2.1
  EXPECT_FALSE(IsLoopbackAddress(reinterpret_cast<sockaddr*>(&v4)));
}

TEST(ServerOwner, ListenerOfAnotherUserIsNotTrustedUnderAnyNameOfTheLoopback) {
  test::ForeignListener other;
  if (!other.Started()) GTEST_SKIP() << "a listener of another user needs root to be that user";
  const QString port = QString::number(other.Port());
  // The last form is the IPv4 loopback mapped into IPv6, which reaches the same IPv4 listener.
  for (const QString& url : {"http://127.0.0.1:" + port + "/", "http://localhost:" + port + "/x/",
                             "http://[::ffff:127.0.0.1]:" + port + "/"}) {
    const ServerOwnerCheck check = CheckServerUrl(url);
    EXPECT_FALSE(check.trusted) << url.toStdString();
    EXPECT_EQ(check.owner, 65534u);
  }
  EXPECT_EQ(UserNameOf(65534), "nobody");
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  v4.sin_port = htons(static_cast<uint16_t>(other.Port()));
  EXPECT_EQ(LoopbackListenerOwners(reinterpret_cast<sockaddr*>(&v4)), std::vector<uid_t>{65534});
  // The owner must be found without connecting: three URL checks and one direct lookup leave the
  // count at 0.
  EXPECT_EQ(other.Stop().connections, 0);
}

}  // namespace
}  // namespace vm
