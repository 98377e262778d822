#include "standins/server/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace vm::standin {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// The deadline of the request a serving thread is reading.
struct RequestClock {
  Clock::time_point headerDeadline{};
  bool inBody = false;
  Clock::time_point bodyStart{};
  size_t bodyBytes = 0;
  bool closeAfterAnswer = false;
  // Takes the connection off the arriving ones; puts it back last once its
  // answer starts (from then on it awaits its next request); whether it was
  // dropped.
  std::function<void()> arrived;
  std::function<void()> answering;
  bool answerStarted = false;
  const std::atomic<bool>* dropped = nullptr;
  std::atomic<Clock::rep>* lastReceived = nullptr;
};

// Bytes read this long ago still count as coming in now: a client that a
// busy machine holds up between two pieces of its body is still sending,
// while a slow one that sends a byte every few seconds is silent most of
// the time.
constexpr Milliseconds kReceivingNow{1000};

thread_local RequestClock* currentRequest = nullptr;

// Waits until the socket can be read (POLLIN) or written (POLLOUT), at most
// `limit`; false on time-out or error.
bool waitFor(int fd, short events, Milliseconds limit) {
  if (limit <= Milliseconds::zero()) return false;
  pollfd ready{fd, events, 0};
  int result;
  do {
    result = ::poll(&ready, 1, static_cast<int>(limit.count()));
  } while (result < 0 && errno == EINTR);
  return result > 0;
}

Milliseconds timeLimit(time_t sec, time_t usec) {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::seconds(sec) +
                                                  std::chrono::microseconds(usec));
}

std::string addressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
              sizeof text);
  return text;
}

int portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET)
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return 0;
}

// A connection's socket as cpp-httplib reads and writes it, each read bound
// by the time-out and by the request's deadline. Reads are buffered: the
// library reads the request line and headers a byte at a time.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int fd, const ConnectionLimits& limits, RequestClock& clock,
                 Milliseconds readLimit, Milliseconds writeLimit)
      : fd_(fd), limits_(limits), clock_(clock), readLimit_(readLimit), writeLimit_(writeLimit) {}

  bool Buffered() const { return begin_ < end_; }

  bool is_readable() const override { return Buffered() || waitFor(fd_, POLLIN, WaitLimit()); }
  bool is_writable() const override { return waitFor(fd_, POLLOUT, writeLimit_); }

  ssize_t read(char* ptr, size_t size) override {
    if (!Buffered()) {
      if (!waitFor(fd_, POLLIN, WaitLimit())) return -1;
      if (size >= sizeof buffer_) return Count(receive(ptr, size));
      const ssize_t got = receive(buffer_, sizeof buffer_);
      if (got <= 0) return got;
      Count(got);
      begin_ = 0;
      end_ = static_cast<size_t>(got);
    }
    const size_t taken = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, taken);
    begin_ += taken;
    return static_cast<ssize_t>(taken);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!clock_.answerStarted) {
      clock_.answerStarted = true;
      if (clock_.answering) clock_.answering();
    }
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
      sent = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    ip = addressText(address);
    port = portOf(address);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    ip = addressText(address);
    port = portOf(address);
  }

  socket_t socket() const override { return fd_; }

 private:
  // The read time-out, or less when the request's deadline comes sooner.
  Milliseconds WaitLimit() const {
    Clock::time_point deadline = clock_.headerDeadline;
    if (clock_.inBody) {
      const auto earned = Milliseconds(clock_.bodyBytes * 1000 /
                                       std::max<size_t>(limits_.minBodyBytesPerSecond, 1));
      deadline = clock_.bodyStart + limits_.bodyGraceTime + earned;
    }
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
    return std::min(readLimit_, left);
  }

  ssize_t Count(ssize_t got) {
    if (got > 0 && clock_.inBody) clock_.bodyBytes += static_cast<size_t>(got);
    if (got > 0 && clock_.lastReceived)
      clock_.lastReceived->store(Clock::now().time_since_epoch().count());
    return got;
  }

  ssize_t receive(char* ptr, size_t size) {
    ssize_t got;
    do {
      got = ::recv(fd_, ptr, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
  }

  const int fd_;
  const ConnectionLimits& limits_;
  RequestClock& clock_;
  const Milliseconds readLimit_;
  const Milliseconds writeLimit_;
  char buffer_[4096];
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace

void GuardedHttpServer::BodyStarts() {
  if (!currentRequest) return;
  currentRequest->inBody = true;
  currentRequest->bodyStart = Clock::now();
  currentRequest->bodyBytes = 0;
}

void GuardedHttpServer::CloseAfterAnswer() {
  if (currentRequest) currentRequest->closeAfterAnswer = true;
}

void GuardedHttpServer::RequestArrived() {
  if (currentRequest && currentRequest->arrived) currentRequest->arrived();
}

bool GuardedHttpServer::StillWanted() {
  return !currentRequest || !currentRequest->dropped || !currentRequest->dropped->load();
}

bool GuardedHttpServer::Receiving(const Connection& connection) {
  int unread = 0;
  if (::ioctl(connection.sock, FIONREAD, &unread) == 0 && unread > 0) return true;
  const Clock::time_point last{Clock::duration(connection.lastReceived.load())};
  return Clock::now() - last < kReceivingNow;
}

void GuardedHttpServer::Arrives(Connection& connection) {
  std::lock_guard<std::mutex> guard(lock_);
  if (connection.arriving || connection.dropped) return;
  connection.arriving = true;
  connection.place = arriving_.insert(arriving_.end(), &connection);
  while (arriving_.size() > static_cast<size_t>(std::max(limits_.arrivingConnections, 1))) {
    // The one waiting longest that is neither new nor receiving; else (many
    // connected at once) the one waiting longest that is not receiving; else
    // the one waiting longest. Never the one joining now before the others.
    const Clock::time_point now = Clock::now();
    const auto silent = [&](const Connection* waiting) {
      return waiting != &connection && !Receiving(*waiting);
    };
    auto victim = std::find_if(arriving_.begin(), arriving_.end(), [&](const Connection* waiting) {
      return now - waiting->takenUp >= limits_.newConnectionGrace && silent(waiting);
    });
    if (victim == arriving_.end()) victim = std::find_if(arriving_.begin(), arriving_.end(), silent);
    if (victim == arriving_.end()) victim = arriving_.begin();
    Connection* dropped = *victim;
    arriving_.erase(victim);
    dropped->arriving = false;
    dropped->dropped = true;
    // Its serving thread wakes from its wait on the socket and lets it go.
    ::shutdown(dropped->sock, SHUT_RDWR);
  }
}

void GuardedHttpServer::Arrived(Connection& connection) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!connection.arriving) return;
  arriving_.erase(connection.place);
  connection.arriving = false;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  Connection connection;
  connection.sock = sock;
  RequestClock clock;
  currentRequest = &clock;
  DeadlineStream stream(sock, limits_, clock, timeLimit(read_timeout_sec_, read_timeout_usec_),
                        timeLimit(write_timeout_sec_, write_timeout_usec_));
  // Awaits the first byte of the next request for at most `limit`, looking
  // now and then whether the server is stopping or dropped the connection.
  const auto nextRequestArrives = [&](Milliseconds limit) {
    for (auto waited = Milliseconds::zero(); waited < limit; waited += Milliseconds(100)) {
      if (svr_sock_ == INVALID_SOCKET || connection.dropped) return false;
      if (stream.Buffered() || waitFor(sock, POLLIN, std::min(Milliseconds(100), limit - waited)))
        return !connection.dropped;
    }
    return false;
  };
  // A connection kept open after an answer idles for at most the keep-alive time.
  const Milliseconds idleLimit = timeLimit(keep_alive_timeout_sec_, 0);
  bool served = false;
  Milliseconds firstByteLimit = limits_.firstByteTime;
  for (size_t count = keep_alive_max_count_; count > 0; --count) {
    Arrives(connection);
    if (!nextRequestArrives(firstByteLimit)) break;
    firstByteLimit = std::min(limits_.firstByteTime, idleLimit);
    clock = RequestClock{};
    clock.headerDeadline = Clock::now() + limits_.headerTime;
    clock.arrived = [&] { Arrived(connection); };
    // Before the client can read its answer and send again, so that its
    // connections join the arriving ones in the order it uses them.
    clock.answering = [&] {
      Arrived(connection);
      Arrives(connection);
    };
    clock.dropped = &connection.dropped;
    clock.lastReceived = &connection.lastReceived;
    bool connectionClosed = false;
    served = process_request(stream, count == 1, connectionClosed, nullptr);
    if (!served || connectionClosed || clock.closeAfterAnswer || connection.dropped) break;
  }
  currentRequest = nullptr;
  Arrived(connection);
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace vm::standin
