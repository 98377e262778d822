#include "platform/CurlTransfer.h"

#include <sys/socket.h>

#include <QByteArray>
#include <array>
#include <mutex>

#include "platform/ServerOwner.h"

namespace vm {
namespace {

QByteArray noProxyList() {
  QByteArray list = qgetenv("no_proxy");
  if (list.isEmpty()) list = qgetenv("NO_PROXY");
  if (!list.isEmpty()) list += ',';
  return list + "localhost,127.0.0.1,::1";
}

// One lock per kind of data a share handle keeps; a pool lives inside one
// process, so one set of locks serves every pool. They are never destroyed:
// a request nobody waits for may still be ending while the program exits.
std::array<std::mutex, CURL_LOCK_DATA_LAST>& shareLocks() {
  static auto* locks = new std::array<std::mutex, CURL_LOCK_DATA_LAST>;
  return *locks;
}

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
  shareLocks()[static_cast<size_t>(data)].lock();
}

void unlockShare(CURL*, curl_lock_data data, void*) {
  shareLocks()[static_cast<size_t>(data)].unlock();
}

std::mutex& poolLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<SharedConnections>& currentPool() {
  static std::shared_ptr<SharedConnections> pool;
  return pool;
}

// Every connection is checked just before it is made: a loopback port where
// another user's program listens is never connected to, so nothing of the
// request reaches it (also after a redirect, and for each address a host
// name gives).
curl_socket_t openCheckedSocket(void*, curlsocktype, curl_sockaddr* address) {
  const ServerOwnerCheck check = CheckServerAddress(&address->addr);
  if (!check.trusted) {
    qWarning("Velmora: not connecting to a loopback port where a program of the user %s listens",
             qPrintable(UserNameOf(check.owner)));
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype, address->protocol);
}

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CURL* NewCurlHandle() {
  initialiseCurl();
  return curl_easy_init();
}

void SetUpCurlTransfer(CURL* curl, const QString& url, int connectMs, int totalMs,
                       char* errorText) {
  // libcurl keeps its own copy of every text option.
  curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxyList().constData());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openCheckedSocket);
}

SharedConnections::SharedConnections() {
  initialiseCurl();
  share_ = curl_share_init();
  if (!share_) return;
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lockShare);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlockShare);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

SharedConnections::~SharedConnections() {
  if (share_) curl_share_cleanup(share_);
}

std::shared_ptr<SharedConnections> ConnectionPool() {
  std::lock_guard<std::mutex> guard(poolLock());
  std::shared_ptr<SharedConnections>& pool = currentPool();
  if (!pool) pool = std::make_shared<SharedConnections>();
  return pool;
}

void CloseIdleConnections() {
  std::shared_ptr<SharedConnections> old;
  {
    std::lock_guard<std::mutex> guard(poolLock());
    old.swap(currentPool());
  }
}

}  // namespace vm
