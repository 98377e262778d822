#include "tests/support/ForeignListener.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace vm::test {
namespace {

bool writeAll(int fd, const void* data, size_t size) {
  return ::write(fd, data, size) == static_cast<ssize_t>(size);
}

bool readAll(int fd, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, static_cast<char*>(data) + done, size - done);
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The child: system calls only (it was forked from a process with threads).
[[noreturn]] void listenAs(uid_t uid, int control, int report) {
  const gid_t gid = uid;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
      ::setresuid(uid, uid, uid) != 0)
    ::_exit(2);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ::_exit(3);
  const int port = ntohs(address.sin_port);
  if (!writeAll(report, &port, sizeof port)) ::_exit(4);

  long counts[2] = {0, 0};  // connections, bytes
  std::vector<int> open;
  auto takeWaiting = [&] {
    for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
      ++counts[0];
      open.push_back(fd);
    }
    char buffer[4096];
    std::vector<int> still;
    for (int fd : open) {
      ssize_t got;
      while ((got = ::read(fd, buffer, sizeof buffer)) > 0) counts[1] += got;
      if (got < 0 && errno == EAGAIN)
        still.push_back(fd);
      else
        ::close(fd);  // the other side closed
    }
    open.swap(still);
  };
  for (;;) {
    std::vector<pollfd> watched = {{control, POLLIN, 0}, {listener, POLLIN, 0}};
    for (int fd : open) watched.push_back({fd, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    takeWaiting();
    if (watched[0].revents != 0) break;  // the control pipe closed: report
  }
  takeWaiting();
  writeAll(report, counts, sizeof counts);
  ::_exit(0);
}

}  // namespace

ForeignListener::ForeignListener(uid_t uid) {
  if (::geteuid() != 0) return;
  int control[2], report[2];
  if (::pipe2(control, O_CLOEXEC) != 0) return;
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(control[0]);
    ::close(control[1]);
    return;
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::close(control[1]);
    ::close(report[0]);
    listenAs(uid, control[0], report[1]);
  }
  ::close(control[0]);
  ::close(report[1]);
  control_ = control[1];
  report_ = report[0];
  int port = 0;
  if (child_ > 0 && readAll(report_, &port, sizeof port)) port_ = port;
}

ForeignListener::~ForeignListener() { Stop(); }

QString ForeignListener::Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

ForeignListener::Got ForeignListener::Stop() {
  Got got;
  if (control_ >= 0) {
    ::close(control_);
    control_ = -1;
    long counts[2];
    if (readAll(report_, counts, sizeof counts)) got = {counts[0], counts[1]};
  }
  if (report_ >= 0) {
    ::close(report_);
    report_ = -1;
  }
  if (child_ > 0) {
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  return got;
}

}  // namespace vm::test
