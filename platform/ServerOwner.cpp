/*
 * Finds which users own the TCP sockets listening behind a loopback address, and reports the first
 * owner that is neither root nor this process's effective user. A URL or socket address becomes
 * raw address bytes and a port, which are matched against the listeners the kernel reports over
 * netlink or, when that fails, against the tables in /proc/net. The user ids collected that way
 * are then judged together. Addresses outside loopback get the default result with no lookup.
 * Nothing is kept between calls, so an answer describes the sockets as they were at that moment.
 */
#include "platform/ServerOwner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <unistd.h>

#include <QUrl>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vm {
namespace {

// The state of a listening socket in /proc/net/tcp{,6}.
constexpr unsigned kListenState = 0x0A;

// The first 12 bytes of an IPv4-mapped IPv6 address (::ffff:a.b.c.d); the IPv4 address fills the
// last 4.
const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

// One address as bytes in network order (4 for IPv4, 16 for IPv6).
struct Address {
  std::array<unsigned char, 16> bytes{};
  int size = 0;
  // Only the first size bytes count, so bytes left behind by a conversion from 16 to 4 do not
  // matter, and an IPv4 address never equals its mapped form.
  bool operator==(const Address& other) const {
    return size == other.size && std::memcmp(bytes.data(), other.bytes.data(), size) == 0;
  }
  bool isAny() const {
    for (int i = 0; i < size; ++i)
      if (bytes[i] != 0) return false;
    return size > 0;
  }
};

// The kernel writes each 32-bit word of an address as a hex number in the
// machine's own byte order.
bool parseProcAddress(const char* hex, size_t length, Address& out) {
  // 8 digits are one word (IPv4), 32 are four (IPv6).
  if (length != 8 && length != 32) return false;
  out.size = static_cast<int>(length / 2);
  for (size_t word = 0; word < length / 8; ++word) {
    char text[9] = {0};
    std::memcpy(text, hex + word * 8, 8);
    char* end = nullptr;
    const uint32_t value = static_cast<uint32_t>(std::strtoul(text, &end, 16));
    if (end != text + 8) return false;
    std::memcpy(out.bytes.data() + word * 4, &value, 4);
  }
  return true;
}

// The IPv4-mapped IPv6 form of an IPv4 address.
Address mapped(const Address& v4) {
  Address out;
  out.size = 16;
  out.bytes[10] = out.bytes[11] = 0xFF;
  std::memcpy(out.bytes.data() + 12, v4.bytes.data(), 4);
  return out;
}

// Gives the port in host order, as the listener searches compare it. A null address or another
// family gives false and leaves both outputs untouched.
bool toAddress(const sockaddr* address, Address& out, unsigned& port) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    out.size = 4;
    std::memcpy(out.bytes.data(), &in->sin_addr, 4);
    port = ntohs(in->sin_port);
    return true;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    out.size = 16;
    std::memcpy(out.bytes.data(), &in6->sin6_addr, 16);
    port = ntohs(in6->sin6_port);
    return true;
  }
  return false;
}

// A listener on the any-address also takes connections made to a specific address, so it matches
// whatever the targets are.
bool reaches(const Address& listening, const std::vector<Address>& targets) {
  if (listening.isAny()) return true;
  for (const Address& target : targets)
    if (listening == target) return true;
  return false;
}

// Adds the owners of the listeners of one address family on `port` whose
// address is one of `targets` or the any-address, as the kernel's socket
// diagnostics tell: only the listening sockets are gone through, however
// many connections the machine holds. False when the kernel does not answer.
bool askKernel(int family, unsigned port, const std::vector<Address>& targets,
               std::vector<uid_t>& owners) {
  const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return false;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = static_cast<__u8>(family);
  ask.request.sdiag_protocol = IPPROTO_TCP;
  // A bit mask indexed by state number: TCP_LISTEN is 10, so only bit 10 is set.
  ask.request.idiag_states = 1u << TCP_LISTEN;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(diag, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof ask)) {
    ::close(diag);
    return false;
  }
  // Kept apart from owners until the dump is complete: a dump that breaks off adds nothing, and
  // the caller's fallback to the table does not list the same owners twice.
  std::vector<uid_t> found;
  alignas(nlmsghdr) char buffer[16384];
  for (;;) {
    ssize_t got = ::recv(diag, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, got);
         header = NLMSG_NEXT(header, got)) {
      if (header->nlmsg_type == NLMSG_DONE) {
        ::close(diag);
        owners.insert(owners.end(), found.begin(), found.end());
        return true;
      }
      if (header->nlmsg_type == NLMSG_ERROR) break;
      const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
      // The request names no port, so listeners on other ports arrive too and are dropped here.
      if (ntohs(socket->id.idiag_sport) != port) continue;
      Address listening;
      listening.size = family == AF_INET ? 4 : 16;
      std::memcpy(listening.bytes.data(), socket->id.idiag_src, listening.size);
      if (reaches(listening, targets)) found.push_back(static_cast<uid_t>(socket->idiag_uid));
    }
  }
  ::close(diag);
  return false;
}

// The same from a table of /proc/net (which lists every connection too).
void readListeners(const char* table, unsigned port, const std::vector<Address>& targets,
                   std::vector<uid_t>& owners) {
  FILE* file = std::fopen(table, "re");
  if (!file) return;
  char line[512];
  bool header = true;
  while (std::fgets(line, sizeof line, file)) {
    if (header) {
      header = false;
      continue;
    }
    char local[64], remote[64];
    unsigned state = 0;
    unsigned long uid = 0;
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid
    if (std::sscanf(line, " %*s %63s %63s %x %*s %*s %*s %lu", local, remote, &state, &uid) != 4)
      continue;
    if (state != kListenState) continue;
    const char* colon = std::strchr(local, ':');
    if (!colon) continue;
    // The port is in plain hexadecimal, without the byte swapping of the address: 1F90 is 8080.
    if (std::strtoul(colon + 1, nullptr, 16) != port) continue;
    Address listening;
    if (!parseProcAddress(local, static_cast<size_t>(colon - local), listening)) continue;
    if (reaches(listening, targets)) owners.push_back(static_cast<uid_t>(uid));
  }
  std::fclose(file);
}

bool trustedOwner(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

// One foreign owner is enough to fail the check, even beside accepted ones, since several sockets
// can share a port. An empty list gives the default result.
ServerOwnerCheck checkOwners(const std::vector<uid_t>& owners) {
  for (uid_t owner : owners)
    if (!trustedOwner(owner)) return {false, owner};
  return {};
}

}  // namespace

bool IsLoopbackAddress(const sockaddr* address) {
  Address bytes;
  unsigned port = 0;
  if (!toAddress(address, bytes, port)) return false;
  if (bytes.size == 4) return bytes.bytes[0] == 127;
  static const unsigned char kV6Loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (std::memcmp(bytes.bytes.data(), kV6Loopback, 16) == 0) return true;
  return std::memcmp(bytes.bytes.data(), kMappedPrefix, 12) == 0 && bytes.bytes[12] == 127;
}

std::vector<uid_t> LoopbackListenerOwners(const sockaddr* address) {
  std::vector<uid_t> owners;
  Address target;
  unsigned port = 0;
  if (!toAddress(address, target, port)) return owners;
  if (target.size == 16 && std::memcmp(target.bytes.data(), kMappedPrefix, 12) == 0) {
    // An IPv4 address in its IPv6 form reaches the IPv4 listeners.
    std::memmove(target.bytes.data(), target.bytes.data() + 12, 4);
    target.size = 4;
  }
  // The fallback is decided for each family separately, so one may be answered by netlink and the
  // other by its table.
  auto listeners = [&](int family, const char* table, const Address& on) {
    if (!askKernel(family, port, {on}, owners)) readListeners(table, port, {on}, owners);
  };
  if (target.size == 4) {
    // An IPv6 socket on the any-address or on the mapped form takes IPv4
    // connections too.
    listeners(AF_INET, "/proc/net/tcp", target);
    listeners(AF_INET6, "/proc/net/tcp6", mapped(target));
  } else {
    listeners(AF_INET6, "/proc/net/tcp6", target);
  }
  return owners;
}

// The local socket lists say nothing about a listener on another machine, so only loopback
// addresses are looked up.
ServerOwnerCheck CheckServerAddress(const sockaddr* address) {
  if (!IsLoopbackAddress(address)) return {};
  return checkOwners(LoopbackListenerOwners(address));
}

ServerOwnerCheck CheckServerUrl(const QString& url) {
  const QUrl parsed(url.trimmed());
  const QString scheme = parsed.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
  const int port = parsed.port(scheme == QLatin1String("https") ? 443 : 80);
  if (port <= 0 || port > 65535) return {};
  const QString host = parsed.host().toLower();

  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(static_cast<uint16_t>(port));
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(static_cast<uint16_t>(port));
  // These point into v4 and v6 above, which must outlive the loop below.
  std::vector<const sockaddr*> addresses;
  const QByteArray name = host.toLatin1();
  if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))) {
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    v6.sin6_addr = in6addr_loopback;
    addresses = {reinterpret_cast<sockaddr*>(&v4), reinterpret_cast<sockaddr*>(&v6)};
  } else if (inet_pton(AF_INET, name.constData(), &v4.sin_addr) == 1) {
    addresses = {reinterpret_cast<sockaddr*>(&v4)};
  } else if (inet_pton(AF_INET6, name.constData(), &v6.sin6_addr) == 1) {
    addresses = {reinterpret_cast<sockaddr*>(&v6)};
  }
  for (const sockaddr* address : addresses) {
    const ServerOwnerCheck check = CheckServerAddress(address);
    if (!check.trusted) return check;
  }
  return {};
}

QString UserNameOf(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  // A user without an entry leaves found null although the call returns 0, and an entry too long
  // for the buffer makes it fail; both give the number instead. The name points into buffer, so it
  // is copied before returning.
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  return QString::number(uid);
}

}  // namespace vm
