#pragma once
#include <sys/socket.h>
#include <sys/types.h>

#include <QString>
#include <QtGlobal>
#include <vector>

namespace vm {

// Whose program a server on this machine is. Any user may listen on a port
// of the loopback address, so a server root there (the run's own server, a
// developer's) is talked to only when the program that listens belongs to
// the user running Velmora, or to root (a service of the machine). Records,
// passwords and the pages whose links the program obeys never go to another
// user's program. Every client that sends to a server checks here before it
// connects: the HTTP requests and downloads (CurlTransfer) and the browser
// controls (BrowserProfile); the start-up tells the learner (ServerTrust).

// The user ids of the programs listening on the TCP port of `address` (an
// IPv4 or IPv6 loopback address) at that address or at any address, as the
// kernel's socket diagnostics tell (or, where they cannot be asked,
// /proc/net/tcp and /proc/net/tcp6); in the order found, repeated ids kept.
std::vector<uid_t> LoopbackListenerOwners(const sockaddr* address);

// True for 127.0.0.0/8, ::1 and IPv4-mapped 127.x addresses.
bool IsLoopbackAddress(const sockaddr* address);

// What a check found: `trusted` is false only for a loopback address whose
// port another user's program listens on, named in `owner`.
struct ServerOwnerCheck {
  bool trusted = true;
  uid_t owner = 0;
};

// An address that is not loopback is not this check's concern (trusted); a
// loopback one is trusted when every program listening there is the user's
// own or root's (also when none listens: nothing is reached).
ServerOwnerCheck CheckServerAddress(const sockaddr* address);

// The same for the host and port of a web address (a server root, a page):
// a host written as a loopback address, "localhost" or a name under
// ".localhost" is checked on both loopback addresses; any other host is not
// this check's concern.
ServerOwnerCheck CheckServerUrl(const QString& url);

// The account name of a user id, or the id in digits when it has none.
QString UserNameOf(uid_t uid);

}  // namespace vm
