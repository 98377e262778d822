/*
 * Checks what a server request is made of, from the parts up to the whole: encoding form values
 * and building the body, decoding replies, parsing server dates and addresses, and then complete
 * requests against scripted servers. The plain TEST cases run tables of inputs through functions
 * that need no server, and reset the global App() state by hand where they set the client key. The
 * CommonRequest cases inherit that reset from their fixture, along with a running server and roots
 * that point at it, and steer a request elsewhere by overwriting the roots in App().env. Bodies
 * are compared byte for byte, so field order and escaping are fixed here too.
 */
#include <gtest/gtest.h>

#include "platform/Cp950.h"
#include "platform/HttpClient.h"
#include "startup/PeerAddress.h"
#include "startup/ServerRequest.h"
#include "startup/ServerRequests.h"
#include "tests/requests/RequestTest.h"
#include "tests/requests/SilentListener.h"
#include "tests/support/ForeignListener.h"

namespace vm::test {
namespace {

// Without a second argument the escaping works on the CP950 bytes of the text. In "a&pw=1" the "&"
// becomes %26 and the "=" becomes %3D, so the server sees one value and no extra field pw. A space
// goes out as %20, and a real "+" as %2B, because form decoders read a bare "+" as a space.
TEST(FormEncoding, ValuesCanNeverAddOrChangeFields) {
  const struct {
    QString value;
    QByteArray encoded;
  } cases[] = {
      {"abc-123_x.y", "abc-123_x.y"},
      {"a b  c", "a%20b%20%20c"},
      {"a&pw=1", "a%26pw%3D1"},
      {"1+1=2%", "1%2B1%3D2%25"},
      // Characters that were always sent as they stand keep their bytes.
      {"FontSize:BIG$Pno:1#x/y*'", "FontSize:BIG$Pno:1#x/y*'"},
      {"line\r\nnext\t", "line%0D%0Anext%09"},
      // CP950 bytes: 中 is A4 A4, 一 is A4 40 (its trail byte is "@").
      {QString::fromUtf8("中一"), "%A4%A4%A4@"},
      {QString(), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeFormValue(c.value), c.encoded) << c.value.toStdString();
}

// The separators are escaped as before, but the bytes are those of UTF-8: 中 takes three of them,
// %E4%B8%AD, where CP950 needs two.
TEST(FormEncoding, Utf8FormsSendUtf8BytesUnderTheSameRule) {
  const struct {
    QString value;
    QByteArray encoded;
  } cases[] = {
      {"a b&c=d+1%", "a%20b%26c%3Dd%2B1%25"},
      {QString::fromUtf8("中"), "%E4%B8%AD"},
      {QString::fromUtf8("It\u2019s"), "It%E2%80%99s"},
      // Characters Big5 cannot hold keep all their bytes.
      {QString::fromUtf8("😀𠀀"), "%F0%9F%98%80%F0%A0%80%80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeFormValue(c.value, FormEncoding::Utf8), c.encoded) << c.value.toStdString();
    // The size is that of the escaped text, not of the raw bytes: 中 counts 9, three characters for
    // each of its three bytes.
    EXPECT_EQ(Utf8FormValueSize(c.value), c.encoded.size()) << c.value.toStdString();
  }
  // The size counted without the bytes, for a lone half of a pair too.
  const QString loneHalf = QString("a") + QChar(0xD83D) + "\u00e9";
  // Half a surrogate pair has no valid UTF-8 form, so the expected size comes from the encoder
  // itself; what matters is that both functions treat it alike.
  EXPECT_EQ(Utf8FormValueSize(loneHalf), EncodeFormValue(loneHalf, FormEncoding::Utf8).size());

  // There is no fixture to reset App() here, so the test does it before setting the key and again
  // at the end, which keeps "k1" from outliving it.
  ResetAppState();
  App().env.ClientKey = "k1";
  EXPECT_EQ(BuildRequestBody({{"s", QString::fromUtf8("😀 x")}}, FormEncoding::Utf8),
            QByteArray("key=k1&s=%F0%9F%98%80%20x"));
  ResetAppState();
}

TEST(FormEncoding, BodyBeginsWithTheClientKeyAndKeepsFieldOrder) {
  ResetAppState();
  App().env.ClientKey = "k1";
  // The fields are given as b before a, so a body built from a sorted map would fail.
  EXPECT_EQ(BuildRequestBody({{"b", "2"}, {"a", "x y"}}), QByteArray("key=k1&b=2&a=x%20y"));
  // An empty setting falls back to the build's default key.
  App().env.ClientKey.clear();
  // Without fields the body is the key pair alone, with no "&" after it.
  EXPECT_EQ(BuildRequestBody({}), QByteArray("key=") + VELMORA_CLIENT_KEY);
  ResetAppState();
}

// The optional result keeps an undecodable reply apart from an empty one: no bytes give an empty
// string, a cut-off pair gives nullopt. In the 81 20 case the space is used up as the trail byte
// and the b after it survives. That literal is split because b is a hex digit and would otherwise
// be read into the \x20 escape.
TEST(ReplyDecoding, Big5BytesAndTheirFailures) {
  const struct {
    QByteArray bytes;
    std::optional<QString> text;
  } cases[] = {
      {"\xA4\x40", QString::fromUtf8("一")},
      {"ONLINE_2024", QString("ONLINE_2024")},
      {"OK#\xA4\xA4\xA4\xE5", QString::fromUtf8("OK#中文")},
      {"", QString()},
      // A lead byte always takes the next byte; a pair that is no character
      // gives one replacement character.
      {"a\x81\x20"
       "b",
       QString("a") + QChar(0xFFFD) + "b"},
      // A lone lead byte at the end cannot be decoded.
      {"OK\xA4", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BytesToBstr(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Differently written texts must end in one form. On the 12-hour clock 下午 02 becomes 14 and 上午 12
// becomes hour 0, while 13 with PM is refused. A day that does not exist, such as February 30, is
// refused and not rolled over into March.
TEST(ServerDateTime, ReadsTheFormsServersWrite) {
  const struct {
    QString text;
    QString kept;  // empty: not readable
  } cases[] = {
      {"2024-05-03 14:05:09", "2024-05-03 14:05:09"},
      {"2024/5/3 14:05:09", "2024-05-03 14:05:09"},
      {QString::fromUtf8("2024/5/3 下午 02:05:09"), "2024-05-03 14:05:09"},
      {QString::fromUtf8("2024/5/3 上午 12:05:09"), "2024-05-03 00:05:09"},
      {"2024/5/3 2:05:09 PM", "2024-05-03 14:05:09"},
      {"  2024/12/31  ", "2024-12-31 00:00:00"},
      {"2024-5-3", "2024-05-03 00:00:00"},
      {"2024/5-3", "2024-05-03 00:00:00"},
      {"2024/2/30", ""},
      {"2024/2/30 10:00:00", ""},
      {"2024/5/3 13:05:09 PM", ""},
      {"2024/5/3 25:00", ""},
      {"", ""},
      {"yesterday", ""},
  };
  for (const auto& c : cases) {
    const std::optional<QDateTime> when = ParseServerDateTime(c.text);
    // An unreadable text becomes a null QString, which Qt compares equal to the empty one in the
    // table, so one comparison covers both outcomes.
    EXPECT_EQ(when ? when->toString(kServerDateTimeFormat) : QString(), c.kept)
        << c.text.toStdString();
    // The date alone reads the same forms.
    const std::optional<QDate> day = ParseServerDate(c.text);
    // The first ten characters of the expected text are its ISO date. For an empty expectation
    // they are empty as well, so a bad time spoils the date too: "2024/5/3 25:00" gives no day.
    EXPECT_EQ(day ? day->toString(Qt::ISODate) : QString(), c.kept.left(10)) << c.text.toStdString();
  }
}

// The two checks take different things: a full URL with its scheme, and a host that may carry a
// port and a path but no scheme. Ports 0 and 99999 fall outside 1 to 65535, and "a..b" has an
// empty label. In a URL the part before "@" is user information, so "evil.com@x" would really name
// the host x.
TEST(PeerAddresses, OnlyWellFormedUrlsAndHostsAreTrusted) {
  const struct {
    QString url;
    bool ok;
  } urls[] = {
      {"http://127.0.0.1:8750/", true},
      {"https://engine.example.com/web/", true},
      {"ftp://engine.example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http://a b/", false},
      {" http://a/", false},
      {"OKhttp://a/", false},
      {"engine.example.com/", false},
  };
  for (const auto& c : urls) EXPECT_EQ(IsHttpUrl(c.url), c.ok) << c.url.toStdString();

  const struct {
    QString host;
    bool ok;
  } hosts[] = {
      {"campus.example.edu", true},
      {"10.0.0.7:8080", true},
      {"campus-2.example.edu/serverside", true},
      {"host:8080/a/b_c", true},
      {"", false},
      {"evil.com@x", false},
      {"host/../x?y", false},
      {"host:0", false},
      {"host:99999", false},
      {"a..b", false},
      {"host name", false},
      {"http://host", false},
  };
  for (const auto& c : hosts) EXPECT_EQ(IsWellFormedHost(c.host), c.ok) << c.host.toStdString();
}

class CommonRequest : public RequestTest {};

TEST_F(CommonRequest, ServerReceivesTheFormBodyAndItsContentType) {
  server.Answer("p_server_get.asp", "OK_x#");
  // The value itself contains "&regId=", which must stay inside the one field, and 中 goes out as
  // its CP950 bytes A4 A4.
  EXPECT_EQ(GetServerByRegId(QString::fromUtf8("s 1&regId=中")), "OK_x#");
  const QList<FakeServer::Received> received = server.ReceivedRequests();
  // This is an ASSERT because the lines below index the list. The count of one also shows that
  // this helper asks for no reachability page first.
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].body, Body("regId=s%201%26regId%3D%A4%A4"));
  EXPECT_TRUE(received[0].contentType.startsWith("application/x-www-form-urlencoded"));
}

TEST_F(CommonRequest, FormTellsItsEncodingInTheContentType) {
  server.Answer("p_form.asp", "OK");
  const FormFields fields{{"s", QString::fromUtf8("中")}};
  // The same field is sent in both encodings. The charset has to change together with the bytes,
  // or a server would read E4 B8 AD as Big5.
  EXPECT_EQ(SendServerRequest(server.Root() + "p_form.asp", fields), "OK");
  EXPECT_EQ(SendServerRequest(server.Root() + "p_form.asp", fields, FormEncoding::Utf8), "OK");
  const QList<FakeServer::Received> received = server.ReceivedRequests();
  ASSERT_EQ(received.size(), 2);
  EXPECT_EQ(received[0].body, Body("s=%A4%A4"));
  EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded; charset=big5");
  EXPECT_EQ(received[1].body, Body("s=%E4%B8%AD"));
  EXPECT_EQ(received[1].contentType, "application/x-www-form-urlencoded; charset=utf-8");
}

// Being online takes the upper-case word, a "_" or a space, and a date and time that can be
// parsed; the word alone does not count.
TEST_F(CommonRequest, ServerOnlineOnlyForOnlineAndAReadableDateTime) {
  const struct {
    QByteArray reply;
    bool online;
  } cases[] = {
      {"ONLINE_2025-01-02 03:04:05", true},
      {"ONLINE " + ToCp950(QString::fromUtf8("2025/1/2 下午 03:04:05")), true},
      {"ONLINE", false},
      {"ONLINE_", false},
      {"online_2025-01-02 03:04:05", false},
      {"ONLINE_not a date", false},
      {"OFFLINE", false},
  };
  for (const auto& c : cases) {
    // A marker that a refused reply must leave in place, while an accepted one overwrites it with
    // the normalised time.
    App().env.ServerDateTime = "kept";
    server.Answer("p_getconn.asp", c.reply);
    EXPECT_EQ(IsServerOnline(), c.online) << c.reply.toStdString();
    // The accepted replies differ in the hour: the one with a space says 下午 03:04:05, which is
    // stored as 15:04:05.
    EXPECT_EQ(App().env.ServerDateTime,
              c.online
                  ? (c.reply.startsWith("ONLINE_") ? "2025-01-02 03:04:05" : "2025-01-02 15:04:05")
                  : "kept");
  }
  EXPECT_EQ(server.LastBody("p_getconn.asp"), Body(""));
}

TEST_F(CommonRequest, EveryTransportFailureGivesTheFailureAnswer) {
  SilentListener silent;
  FakeServer errorStatus, redirecting, undecodable;
  // The texts under the error statuses would count as success with status 200, so the status alone
  // must cause the failure.
  errorStatus.Answer("p_getconn.asp", kOnline, 500);
  errorStatus.Answer("p_server_get.asp", "OK_error-page#", 503);
  redirecting.Redirect("p_getconn.asp", "file:///etc/passwd");
  redirecting.Redirect("p_server_get.asp", "ftp://127.0.0.1/x");
  // The reply is a good one up to its last byte; the lone A4 makes the whole of it fail, not just
  // one character.
  undecodable.Answer("p_getconn.asp", kOnline + "\xA4");
  undecodable.Answer("p_server_get.asp", "OK\xA4");
  App().env.RequestTotalTimeoutMs = 300;  // the silent server is given up quickly
  const struct {
    const char* what;
    QString root;
  } cases[] = {
      {"server down", ClosedPortRoot()},
      {"server never answers", silent.Root()},
      {"HTTP error status", errorStatus.Root()},
      {"redirect away from http", redirecting.Root()},
      {"lone lead byte at the end", undecodable.Root()},
  };
  for (const auto& c : cases) {
    // Both roots move together, so the two calls below meet the same failing server.
    App().env.ServerUrlRoot = App().env.ACServerRoot = c.root;
    App().env.ServerDateTime.clear();
    EXPECT_FALSE(IsServerOnline()) << c.what;
    EXPECT_TRUE(App().env.ServerDateTime.isEmpty()) << c.what;
    EXPECT_EQ(GetServerByRegId("s1"), kConnectFailed) << c.what;
  }
}

TEST_F(CommonRequest, RedirectsToHttpAreFollowed) {
  FakeServer redirecting;
  // The text "OK_moved#" is scripted on the target alone, not on the server that redirects.
  redirecting.Redirect("p_server_get.asp", server.Root() + "p_server_get.asp");
  server.Answer("p_server_get.asp", "OK_moved#");
  App().env.ACServerRoot = redirecting.Root();
  EXPECT_EQ(GetServerByRegId("s1"), "OK_moved#");
}

// Another user's program on a loopback port never gets a connection of the
// program: not as a root, not under the name "localhost", not through a
// redirect from the user's own server.
TEST_F(CommonRequest, ListenerOfAnotherUserIsNeverSentAnything) {
  ForeignListener other;
  if (!other.Started()) GTEST_SKIP() << "a listener of another user needs root to be that user";
  FakeServer redirecting;
  redirecting.Redirect("p_server_get.asp", other.Root() + "p_server_get.asp");
  redirecting.Answer("p_getconn.asp", kOnline);
  // The same listener and port, reached by name instead of by address.
  const QString localhost = QString(other.Root()).replace("127.0.0.1", "localhost");
  const struct {
    const char* what;
    QString root;
  } cases[] = {
      {"root", other.Root()}, {"localhost", localhost}, {"redirect", redirecting.Root()}};
  for (const auto& c : cases) {
    App().env.ServerUrlRoot = App().env.ACServerRoot = c.root;
    EXPECT_EQ(GetServerByRegId("s1"), kConnectFailed) << c.what;
    // The redirecting server answers the reachability page itself, so it counts as online; the
    // redirect waits only on p_server_get.asp.
    EXPECT_EQ(IsServerOnline(), c.root == redirecting.Root()) << c.what;
    // A direct GET bypasses the request helpers, so the refusal has to come from HttpClient or
    // below it.
    EXPECT_FALSE(HttpClient::Get(c.root + "p_server_get.asp").ok) << c.what;
  }
  // The failure answers alone would not prove this, since a connection that was opened and then
  // dropped gives the same result; hence the listener's own counts.
  const ForeignListener::Got got = other.Stop();
  EXPECT_EQ(got.connections, 0);
  EXPECT_EQ(got.bytes, 0);
}

}  // namespace
}  // namespace vm::test
