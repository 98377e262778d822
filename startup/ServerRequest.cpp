#include "startup/ServerRequest.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#include "platform/Cp950.h"
#include "platform/DateText.h"
#include "platform/HttpClient.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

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

// What a request is to the start-up's budget.
enum class RequestRole {
  Ordinary,          // its failure ends the start-up's requests; its answer lifts the short limit
  ReachabilityTest,  // always the short limit; only its "no" or failure counts
  Optional,          // the short limit in a start-up; counts for nothing
};

HttpTimeouts requestTimeouts(RequestRole role) {
  const Environment& env = App().env;
  if (role == RequestRole::ReachabilityTest) return onlineTestTimeouts();
  // Until the server has answered a real request of this start, a request
  // waits no longer than the reachability test does.
  if (env.StartupReach == StartupServerReach::Unknown) return onlineTestTimeouts();
  if (role == RequestRole::Optional && env.StartupReach != StartupServerReach::NotStarting)
    return onlineTestTimeouts();
  return HttpTimeouts{env.RequestConnectTimeoutMs, env.RequestTotalTimeoutMs};
}

// What a request of a start-up tells of its server.
void noteStartupOutcome(RequestRole role, bool answered) {
  Environment& env = App().env;
  if (env.StartupReach == StartupServerReach::NotStarting || role == RequestRole::Optional) return;
  if (!answered) {
    env.StartupReach = StartupServerReach::Offline;
  } else if (role == RequestRole::Ordinary) {
    env.StartupReach = StartupServerReach::Online;
  }
}

// The exchange itself; when it waits longer than the notice delay, the wait
// box in force stays up until it ends (or, kept, until the notice ends).
HttpReply postShowingTheWait(const QString& url, const QByteArray& body,
                             const HttpTimeouts& timeouts, FormEncoding encoding) {
  WaitFlags& wait = App().wait;
  const QString waitId = wait.SlowRequestWaitId;
  if (waitId.isEmpty() || wait.SlowRequestBoxUp)
    return HttpClient::Post(url, body, timeouts, encoding);
  bool shown = false;
  QTimer notice;
  notice.setSingleShot(true);
  QObject::connect(&notice, &QTimer::timeout, [&shown, &waitId] {
    shown = true;
    Prompts().ProgressMsgBox(waitId, 0, QString(), "0");
  });
  notice.start(App().env.SlowRequestNoticeMs);
  const HttpReply reply = HttpClient::Post(url, body, timeouts, encoding);
  notice.stop();
  if (shown && wait.SlowRequestBoxKept) {
    wait.SlowRequestBoxUp = true;
  } else if (shown) {
    Prompts().closeForm();
  }
  return reply;
}

// What the reachability test's reply tells; an "ONLINE" answer is kept in
// ServerDateTime.
OnlineTest takeOnlineReply(const ServerReply& reply) {
  Environment& env = App().env;
  std::optional<QDateTime> when;
  if (reply.text && reply.text->startsWith(QStringLiteral("ONLINE")))
    when = ParseServerDateTime(reply.text->mid(7));
  if (!when) return reply.timedOut ? OnlineTest::TimedOut : OnlineTest::NotOnline;
  env.ServerDateTime = when->toString(kServerDateTimeFormat);
  return OnlineTest::Online;
}

ServerReply decodedReply(const HttpReply& reply) {
  if (!reply.ok) return ServerReply{std::nullopt, reply.timedOut};
  return ServerReply{BytesToBstr(reply.body), false};
}

// The limits held to what is left of the budgets in force.
HttpTimeouts withinBudget(HttpTimeouts timeouts, qint64 leftMs) {
  // A limit of 0 would mean "none" to the transport: at least 1 ms.
  const int limit = static_cast<int>(std::clamp<qint64>(leftMs, 1, timeouts.totalMs));
  return HttpTimeouts{std::min(timeouts.connectMs, limit), std::min(timeouts.totalMs, limit),
                      timeouts.maxReplyBytes};
}

// The common request with its limits. A start-up whose server was found
// offline, or one of whose requests failed, sends nothing more; nor is
// anything sent once the budget in force is spent.
ServerReply sendRequest(const QString& url, const FormFields& fields, FormEncoding encoding,
                        RequestRole role, qint64 maxReplyBytes = kMaxReplyBytes) {
  if (App().env.StartupReach == StartupServerReach::Offline) return {};
  const std::optional<qint64> left = RequestBudget::Left();
  if (left && *left <= 0) {
    noteStartupOutcome(role, false);
    return ServerReply{std::nullopt, true};
  }
  HttpTimeouts timeouts = requestTimeouts(role);
  timeouts.maxReplyBytes = maxReplyBytes;
  if (left) timeouts = withinBudget(timeouts, *left);
  QElapsedTimer took;
  took.start();
  const HttpReply reply =
      postShowingTheWait(url, BuildRequestBody(fields, encoding), timeouts, encoding);
  RequestBudget::Charge(took.elapsed());
  noteStartupOutcome(role, reply.ok);
  return decodedReply(reply);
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
  // Written through a pointer into room for the worst case: an upload
  // encodes hundreds of thousands of values.
  QByteArray out(bytes.size() * 3, Qt::Uninitialized);
  char* at = out.data();
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!needsPercent(b)) {
      *at++ = c;
    } else {
      *at++ = '%';
      *at++ = kHex[b >> 4];
      *at++ = kHex[b & 0x0F];
    }
  }
  out.truncate(at - out.constData());
  return out;
}

qsizetype Utf8FormValueSize(const QString& value) {
  qsizetype size = 0;
  const qsizetype n = value.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t unit = value[i].unicode();
    if (unit < 0x80) {
      size += needsPercent(static_cast<unsigned char>(unit)) ? 3 : 1;
    } else if (unit < 0x800) {
      size += 2 * 3;
    } else if (!QChar::isSurrogate(unit)) {
      size += 3 * 3;
    } else if (QChar::isHighSurrogate(unit) && i + 1 < n && value[i + 1].isLowSurrogate()) {
      size += 4 * 3;
      ++i;
    } else {
      // A lone surrogate: whatever the encoder makes of it.
      size += EncodeFormValue(QString(QChar(unit)), FormEncoding::Utf8).size();
    }
  }
  return size;
}

QByteArray BuildRequestBody(const FormFields& fields, FormEncoding encoding) {
  QByteArray body = "key=" + EncodeFormValue(ClientKey(), encoding);
  for (const FormField& field : fields) {
    body += '&';
    body += EncodeFormValue(field.name, encoding);
    body += '=';
    body += EncodeFormValue(field.value, encoding);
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
      // A run of ASCII goes in whole: replies of records are mostly ASCII.
      qsizetype end = i + 1;
      while (end < n && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
      text.append(QLatin1StringView(bytes.constData() + i, end - i));
      i = end;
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
  return sendRequest(url, fields, encoding, RequestRole::Ordinary).text;
}

ServerReply PostServerRequest(const QString& url, const FormFields& fields, FormEncoding encoding,
                              qint64 maxReplyBytes) {
  return sendRequest(url, fields, encoding, RequestRole::Ordinary, maxReplyBytes);
}

std::optional<QString> SendOptionalServerRequest(const QString& url, const FormFields& fields) {
  return sendRequest(url, fields, FormEncoding::Cp950, RequestRole::Optional).text;
}

QString ReplyOrConnectFailed(const std::optional<QString>& reply) {
  return reply ? *reply : kConnectFailed;
}

namespace {

// The date and the time of day of a server stamp, read as written: no time
// zone is consulted, so reading thousands of downloaded rows costs no look-up
// of the local zone.
struct ServerStamp {
  QDate date;
  QTime time;
};

std::optional<ServerStamp> parseServerStamp(const QString& text) {
  // A date alone, as the download's records carry it, is read without the
  // pattern below (which accepts it too): thousands of rows come at once.
  const QString trimmed = text.trimmed();
  for (const QChar separator : {QLatin1Char('/'), QLatin1Char('-')}) {
    const QDate date = ReadDateText(trimmed, separator, false);
    if (date.isValid()) return ServerStamp{date, QTime(0, 0)};
  }
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})"
                     "(?:[ T]+(?:(上午|下午|AM|PM) *)?(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?: "
                     "*(AM|PM|上午|下午))?)?$"));
  const QRegularExpressionMatch m = form.match(trimmed);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  if (m.captured(5).isEmpty()) return ServerStamp{date, QTime(0, 0)};
  const QString marker = m.captured(4).isEmpty() ? m.captured(8) : m.captured(4);
  if (!m.captured(4).isEmpty() && !m.captured(8).isEmpty()) return std::nullopt;
  const QTime time(hourOf(m.captured(5).toInt(), marker), m.captured(6).toInt(),
                   m.captured(7).toInt());
  if (!time.isValid()) return std::nullopt;
  return ServerStamp{date, time};
}

}  // namespace

std::optional<QDateTime> ParseServerDateTime(const QString& text) {
  const std::optional<ServerStamp> stamp = parseServerStamp(text);
  if (!stamp) return std::nullopt;
  return QDateTime(stamp->date, stamp->time);
}

std::optional<QDate> ParseServerDate(const QString& text) {
  const std::optional<ServerStamp> stamp = parseServerStamp(text);
  if (!stamp) return std::nullopt;
  return stamp->date;
}

OnlineTest TestServerOnline() {
  Environment& env = App().env;
  const ServerReply reply = sendRequest(env.ServerUrlRoot + "p_getconn.asp", {},
                                        FormEncoding::Cp950, RequestRole::ReachabilityTest);
  const OnlineTest outcome = takeOnlineReply(reply);
  // The start-up takes the reachability test's "no" for a server offline.
  if (outcome != OnlineTest::Online && env.StartupReach != StartupServerReach::NotStarting)
    env.StartupReach = StartupServerReach::Offline;
  return outcome;
}

std::unique_ptr<QObject> PostServerRequestInBackground(const QString& url, const FormFields& fields,
                                                       ReplyHandler done) {
  const Environment& env = App().env;
  return std::make_unique<BackgroundPost>(
      url, BuildRequestBody(fields),
      HttpTimeouts{env.RequestConnectTimeoutMs, env.RequestTotalTimeoutMs}, FormEncoding::Cp950,
      [done = std::move(done)](const HttpReply& reply) { done(decodedReply(reply)); });
}

std::unique_ptr<QObject> TestServerOnlineInBackground(std::function<void(OnlineTest)> done) {
  return std::make_unique<BackgroundPost>(
      App().env.ServerUrlRoot + "p_getconn.asp", BuildRequestBody({}), onlineTestTimeouts(),
      FormEncoding::Cp950, [done = std::move(done)](const HttpReply& reply) {
        done(takeOnlineReply(decodedReply(reply)));
      });
}

bool IsServerOnline() { return TestServerOnline() == OnlineTest::Online; }

StartupRequests::StartupRequests() : budget_(App().env.StartupRequestBudgetMs) {
  App().env.StartupReach = StartupServerReach::Unknown;
}

StartupRequests::~StartupRequests() { App().env.StartupReach = StartupServerReach::NotStarting; }

SlowRequestNotice::SlowRequestNotice(const QString& waitId, Span span)
    : previousId_(App().wait.SlowRequestWaitId),
      previousKept_(App().wait.SlowRequestBoxKept),
      previousUp_(App().wait.SlowRequestBoxUp) {
  WaitFlags& wait = App().wait;
  wait.SlowRequestWaitId = waitId;
  wait.SlowRequestBoxKept = span == Span::WholeWait;
  wait.SlowRequestBoxUp = false;
}

SlowRequestNotice::~SlowRequestNotice() {
  WaitFlags& wait = App().wait;
  if (wait.SlowRequestBoxUp) Prompts().closeForm();
  wait.SlowRequestWaitId = previousId_;
  wait.SlowRequestBoxKept = previousKept_;
  wait.SlowRequestBoxUp = previousUp_;
}

}  // namespace vm
