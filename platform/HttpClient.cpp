#include "platform/HttpClient.h"

#include <QUrl>

#include "platform/CurlTransfer.h"

namespace vm {
namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

// The Content-Type of a form POST.
const char* formContentType(FormEncoding encoding) {
  return encoding == FormEncoding::Utf8
             ? "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
             : "Content-Type: application/x-www-form-urlencoded; charset=big5";
}

HttpReply perform(const QString& url, const QByteArray* postBody, const HttpTimeouts& timeouts,
                  FormEncoding encoding) {
  HttpReply reply;
  if (!IsHttpUrl(url)) {
    reply.error = "not an http or https address";
    return reply;
  }
  CURL* curl = NewCurlHandle();
  if (!curl) {
    reply.error = "no transfer handle";
    return reply;
  }
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;

  SetUpCurlTransfer(curl, url, timeouts.connectMs, timeouts.totalMs, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (postBody) {
    headers = curl_slist_append(headers, formContentType(encoding));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  if (code != CURLE_OK) {
    reply.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
  } else if (reply.status < 200 || reply.status > 299) {
    reply.error = QStringLiteral("HTTP status %1").arg(reply.status);
  } else {
    reply.ok = true;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

}  // namespace

bool IsHttpUrl(const QString& url) {
  for (QChar c : url) {
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F) return false;
  }
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || parsed.isRelative()) return false;
  const QString scheme = parsed.scheme();
  return (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

HttpReply HttpClient::Post(const QString& url, const QByteArray& formBody,
                           const HttpTimeouts& timeouts, FormEncoding encoding) {
  return perform(url, &formBody, timeouts, encoding);
}

HttpReply HttpClient::Get(const QString& url, const HttpTimeouts& timeouts) {
  return perform(url, nullptr, timeouts, FormEncoding::Cp950);
}

}  // namespace vm
