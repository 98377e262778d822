#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/FormEncoding.h"
#include "platform/HttpClient.h"
#include "startup/RequestBudget.h"

namespace vm {

// The answer a request helper gives in place of a server reply when the
// server cannot be reached or the request fails.
inline const QString kConnectFailed = QStringLiteral("ERR_CONNECT_FAILED");

// One form field of a server request, after the leading `key`.
struct FormField {
  QString name;
  QString value;
};
using FormFields = QList<FormField>;

// The client key: the setting, or the build's default when the setting is
// empty. It is sent to the server only; it is never logged or shown.
QString ClientKey();

// Encodes a form value for an application/x-www-form-urlencoded body from its
// bytes in `encoding` (CP950 unless the server page reads UTF-8): the blank
// becomes "%20"; "%", "&", "+", "=", control bytes and every byte of 0x80 or
// more become "%XX"; every other byte stays as it is, so a value can never add
// or change a field.
QByteArray EncodeFormValue(const QString& value, FormEncoding encoding = FormEncoding::Cp950);
// EncodeFormValue(value, FormEncoding::Utf8).size(), counted without making
// the bytes (an upload measures every row before it builds its posts).
qsizetype Utf8FormValueSize(const QString& value);

// The body of a server request: "key=" and the client key, then
// "&name=value" for each field in the order given, all in `encoding`.
QByteArray BuildRequestBody(const FormFields& fields, FormEncoding encoding = FormEncoding::Cp950);

// Decodes a reply from Big5 (CP950): a byte below 0x80 is one character, any
// other byte is a lead byte that always takes the next byte as its trail.
// A pair that is no Big5 character gives U+FFFD. A lone lead byte at the end
// cannot be decoded: no text.
std::optional<QString> BytesToBstr(const QByteArray& bytes);

// The common request: POSTs the body of BuildRequestBody to `url` and decodes
// the reply (Big5 whatever the form's encoding). No text when the request
// fails (no connection, time-out, an HTTP error status, a reply that cannot be
// decoded). The form is CP950 except for the pages that read UTF-8.
std::optional<QString> SendServerRequest(const QString& url, const FormFields& fields = {},
                                         FormEncoding encoding = FormEncoding::Cp950);

// The common request as SendServerRequest sends it, for the callers that act
// on how it failed or take only smaller replies (`maxReplyBytes`; a larger
// reply fails the request): the decoded reply, or none and whether the
// request ran out of time.
struct ServerReply {
  std::optional<QString> text;
  bool timedOut = false;
};
ServerReply PostServerRequest(const QString& url, const FormFields& fields = {},
                              FormEncoding encoding = FormEncoding::Cp950,
                              qint64 maxReplyBytes = kMaxReplyBytes);

// The common request sent without waiting for it: `done` gets the reply on
// the window thread's event loop, and no window waits meanwhile. It is never
// part of a start-up's budget and shows no wait box. Deleting the returned
// object abandons the request (`done` never runs).
using ReplyHandler = std::function<void(const ServerReply&)>;
std::unique_ptr<QObject> PostServerRequestInBackground(const QString& url, const FormFields& fields,
                                                       ReplyHandler done);

// A request that matters to its caller alone (the publisher's news): in a
// start-up it waits no longer than the reachability test, and neither its
// answer nor its failure changes what the start-up knows of its server.
std::optional<QString> SendOptionalServerRequest(const QString& url, const FormFields& fields = {});

// The reply, or "ERR_CONNECT_FAILED" when the request failed.
QString ReplyOrConnectFailed(const std::optional<QString>& reply);

// Reads the date and time the server writes after "ONLINE"
// ("2024-05-03 14:05:09", "2024/5/3 14:05:09", "2024/5/3 下午 02:05:09",
// "2024/5/3 2:05:09 PM", or a date alone).
std::optional<QDateTime> ParseServerDateTime(const QString& text);
// The date alone of such a text (the form is checked whole, time included).
std::optional<QDate> ParseServerDate(const QString& text);

// The form in which ServerDateTime is kept: "yyyy-MM-dd HH:mm:ss".
inline const QString kServerDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Asks the main server "p_getconn.asp" within its own short limit
// (OnlineTestTimeoutMs to connect and answer). True when the reply begins "ONLINE"
// followed by a separator and a readable date and time, which is then kept in
// ServerDateTime; any other reply or failure answers false and leaves it.
bool IsServerOnline();

// The reachability test as IsServerOnline makes it, telling a server that
// said no (or whose reply cannot be read) from one that gave no reply in time.
enum class OnlineTest { Online, NotOnline, TimedOut };
OnlineTest TestServerOnline();

// The reachability test sent without waiting for it (as
// PostServerRequestInBackground); `done` gets its outcome, and an "ONLINE"
// answer is kept in ServerDateTime as TestServerOnline keeps it.
std::unique_ptr<QObject> TestServerOnlineInBackground(std::function<void(OnlineTest)> done);

// Held by the start-up for as long as it runs: its budget. All its requests
// together get StartupRequestBudgetMs (RequestBudget), and until the main
// server has answered a request of this start other than the reachability
// test, every request waits no longer than the reachability test. Only the
// reachability test decides that the server is offline; once it did, or once
// any request of the start-up failed or ran out of time (the budget spent
// included), the later requests of the start-up are not sent and fail at
// once, as when the server is offline. So a dead, silent or half-working
// server holds the start-up for one short limit, and a slow one for no more
// than the budget. (Optional requests, SendOptionalServerRequest, spend from
// the budget, but their failure counts for nothing.)
class StartupRequests {
 public:
  StartupRequests();
  ~StartupRequests();
  StartupRequests(const StartupRequests&) = delete;
  StartupRequests& operator=(const StartupRequests&) = delete;

 private:
  RequestBudget budget_;
};

// Held while the learner waits for requests that would otherwise leave the
// screen unchanged (the start-up, the campus login): a request that has not
// answered within SlowRequestNoticeMs shows wait box `waitId` until it ends,
// or, for a wait that is one step to the learner however many requests it
// makes (WholeWait), until the notice ends, so the box shows once. An empty
// id shows none. The notice in force before comes back at the end.
class SlowRequestNotice {
 public:
  enum class Span { EachRequest, WholeWait };
  explicit SlowRequestNotice(const QString& waitId, Span span = Span::EachRequest);
  ~SlowRequestNotice();
  SlowRequestNotice(const SlowRequestNotice&) = delete;
  SlowRequestNotice& operator=(const SlowRequestNotice&) = delete;

 private:
  QString previousId_;
  bool previousKept_;
  bool previousUp_;
};

}  // namespace vm
