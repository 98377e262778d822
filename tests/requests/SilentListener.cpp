#include "tests/requests/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vm::test {
namespace {

// Binds a socket to a free port of 127.0.0.1; answers the port.
int bindLoopback(int socket) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return 0;
  socklen_t length = sizeof(address);
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

QString rootOf(int port) { return QStringLiteral("http://127.0.0.1:%1/").arg(port); }

}  // namespace

SilentListener::SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  port_ = bindLoopback(socket_);
  listen(socket_, 16);
}

SilentListener::~SilentListener() { close(socket_); }

QString SilentListener::Root() const { return rootOf(port_); }

QString ClosedPortRoot() {
  // The socket stays bound, never listening, until the test process ends:
  // connections to its port are refused, and no server that another test
  // starts side by side can be given the port meanwhile.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  return rootOf(bindLoopback(socket));
}

}  // namespace vm::test
