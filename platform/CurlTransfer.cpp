#include "platform/CurlTransfer.h"

#include <QByteArray>
#include <mutex>

namespace vm {
namespace {

QByteArray noProxyList() {
  QByteArray list = qgetenv("no_proxy");
  if (list.isEmpty()) list = qgetenv("NO_PROXY");
  if (!list.isEmpty()) list += ',';
  return list + "localhost,127.0.0.1,::1";
}

}  // namespace

CURL* NewCurlHandle() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
}

}  // namespace vm
