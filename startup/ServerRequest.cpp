#include "startup/ServerRequest.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/Cp950.h"
#include "platform/HttpClient.h"
#include "startup/AppState.h"

namespace vm {
namespace {

bool needsPercent(unsigned char b) {
  return b <= 0x20 || b >= 0x7F || b == '%' || b == '&' || b == '+' || b == '=';
}

HttpTimeouts onlineTestTimeouts() {
  const Environment& env = App().env;
  const int limit = env.OnlineTestTimeoutMs;
  return HttpTimeouts{std::min(limit, env.RequestConnectTimeoutMs),
                      std::min(limit, env.RequestTotalTimeoutMs)};
}

HttpTimeouts requestTimeouts() {
  const Environment& env = App().env;
  // Until the start-up has heard from its server, a request waits no
  // longer than the reachability test does.
  if (env.StartupReach == StartupServerReach::Unknown) return onlineTestTimeouts();
  return HttpTimeouts{env.RequestConnectTimeoutMs, env.RequestTotalTimeoutMs};
}

// The common request with its limits. A start-up that found its server
// offline sends nothing more; its first answer or transport failure
// decides.
std::optional<QString> sendRequest(const QString& url, const FormFields& fields,
                                   FormEncoding encoding, const HttpTimeouts& timeouts) {
  Environment& env = App().env;
  if (env.StartupReach == StartupServerReach::Offline) return std::nullopt;
  const HttpReply reply =
      HttpClient::Post(url, BuildRequestBody(fields, encoding), timeouts, encoding);
  if (env.StartupReach == StartupServerReach::Unknown) {
    env.StartupReach =
        reply.status != 0 ? StartupServerReach::Online : StartupServerReach::Offline;
  }
  if (!reply.ok) return std::nullopt;
  return BytesToBstr(reply.body);
}

// Hour of a 12-hour clock with its marker, or -1 when the pair is not valid.
int hourOf(int hour, const QString& marker) {
  if (marker.isEmpty()) return hour;
  if (hour < 1 || hour > 12) return -1;
  const bool afternoon = marker == "PM" || marker == QStringLiteral("下午");
  return (hour % 12) + (afternoon ? 12 : 0);
}

}  // namespace

QString ClientKey() {
  const QString& key = App().env.ClientKey;
  return key.isEmpty() ? QStringLiteral(VELMORA_CLIENT_KEY) : key;
}

QByteArray EncodeFormValue(const QString& value, FormEncoding encoding) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray bytes = encoding == FormEncoding::Utf8 ? value.toUtf8() : ToCp950(value);
  QByteArray out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!needsPercent(b)) {
      out.append(c);
    } else {
      out.append('%');
      out.append(kHex[b >> 4]);
      out.append(kHex[b & 0x0F]);
    }
  }
  return out;
}

QByteArray BuildRequestBody(const FormFields& fields, FormEncoding encoding) {
  QByteArray body = "key=" + EncodeFormValue(ClientKey(), encoding);
  for (const FormField& field : fields) {
    body +=
        '&' + EncodeFormValue(field.name, encoding) + '=' + EncodeFormValue(field.value, encoding);
  }
  return body;
}

std::optional<QString> BytesToBstr(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text.append(QChar(b));
      ++i;
      continue;
    }
    if (i + 1 >= n) return std::nullopt;
    const QString pair = FromCp950(bytes.mid(i, 2));
    text.append(pair.size() == 1 ? pair : QString(QChar(0xFFFD)));
    i += 2;
  }
  return text;
}

std::optional<QString> SendServerRequest(const QString& url, const FormFields& fields,
                                         FormEncoding encoding) {
  return sendRequest(url, fields, encoding, requestTimeouts());
}

QString ReplyOrConnectFailed(const std::optional<QString>& reply) {
  return reply ? *reply : kConnectFailed;
}

std::optional<QDateTime> ParseServerDateTime(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})"
                     "(?:[ T]+(?:(上午|下午|AM|PM) *)?(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?: "
                     "*(AM|PM|上午|下午))?)?$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  if (m.captured(5).isEmpty()) return QDateTime(date, QTime(0, 0));
  const QString marker = m.captured(4).isEmpty() ? m.captured(8) : m.captured(4);
  if (!m.captured(4).isEmpty() && !m.captured(8).isEmpty()) return std::nullopt;
  const QTime time(hourOf(m.captured(5).toInt(), marker), m.captured(6).toInt(),
                   m.captured(7).toInt());
  if (!time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

bool IsServerOnline() {
  const std::optional<QString> reply = sendRequest(App().env.ServerUrlRoot + "p_getconn.asp", {},
                                                   FormEncoding::Cp950, onlineTestTimeouts());
  if (!reply || !reply->startsWith(QStringLiteral("ONLINE"))) return false;
  const std::optional<QDateTime> when = ParseServerDateTime(reply->mid(7));
  if (!when) return false;
  App().env.ServerDateTime = when->toString(kServerDateTimeFormat);
  return true;
}

StartupRequests::StartupRequests() { App().env.StartupReach = StartupServerReach::Unknown; }

StartupRequests::~StartupRequests() {
  App().env.StartupReach = StartupServerReach::NotStarting;
}

}  // namespace vm
