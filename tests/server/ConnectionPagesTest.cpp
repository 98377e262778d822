/*
 * Checks the pages that report reachability and the engine's address, and how the server reads and
 * logs a form post. Switches on server_ change the state between posts. Tests that depend on exact
 * headers or body bytes use PostRaw, because Post adds the key and a content type itself.
 */
#include <QDateTime>
#include <QRegularExpression>

#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using ConnectionPagesTest = ServerTest;

TEST_F(ConnectionPagesTest, GetConnAnswersOnlineWithTheServerDateAndTime) {
  server_->SetDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  const RawReply reply = Post("p_getconn.asp");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "ONLINE_2026-03-04 05:06:07");

  // An empty date ends the fixed time, so only the shape of the reply can be checked from here on.
  server_->SetDateTime({});
  const QString clock = Post("p_getconn.asp").Text();
  EXPECT_TRUE(QRegularExpression("^ONLINE_\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                  .match(clock)
                  .hasMatch())
      << clock.toStdString();
}

TEST_F(ConnectionPagesTest, ReachabilityPagesAnswerOfflineWhenSwitchedOff) {
  server_->SetServerOnline(false);
  server_->SetWebEngineOnline(false);
  EXPECT_EQ(Post("p_getconn.asp").body, "OFFLINE");
  EXPECT_EQ(Post("p_passWebEngine_conn.asp").body, "OFFLINE");
  // The two switches are independent: the engine page is back online while the server itself is
  // still set offline.
  server_->SetWebEngineOnline(true);
  EXPECT_EQ(Post("p_passWebEngine_conn.asp").body, "ONLINE");
}

TEST_F(ConnectionPagesTest, WebEngineAddressIsThisServerUnlessSet) {
  EXPECT_EQ(Post("p_all_webengine_get.asp").Text(), "OK_" + server_->Root());
  server_->SetWebEngineRoot("http://127.0.0.1:1/engine/");
  EXPECT_EQ(Post("p_all_webengine_get.asp").body, "OK_http://127.0.0.1:1/engine/");
}

// If the body were parsed only under a form content type, the key would go unread and the reply
// would not start with ONLINE_. The empty list sends no such header at all, and two entries send
// it twice.
TEST_F(ConnectionPagesTest, FormBodyIsReadWhateverTheContentTypeSays) {
  const QByteArray body = QByteArray("key=") + kTestKey;
  const QList<QList<QByteArray>> cases = {
      {},
      {"text/xml; charset=big5"},
      {"application/x-www-form-urlencoded", "text/xml; charset=big5"},
      {"text/xml; charset=big5", "application/x-www-form-urlencoded"},
  };
  for (const QList<QByteArray>& contentTypes : cases) {
    SCOPED_TRACE(contentTypes.join(" + ").toStdString());
    EXPECT_TRUE(PostRaw("p_getconn.asp", body, contentTypes).body.startsWith("ONLINE_"));
  }
}

TEST_F(ConnectionPagesTest, UnknownPageAndGetOfAFormPageAreNotFound) {
  EXPECT_EQ(Post("p_nothing.asp").status, 404);
  httplib::Client client("127.0.0.1", server_->Port());
  // The key is correct, so the 404 comes from the method and not from the key check.
  auto result = client.Get((QString("/p_getconn.asp?key=") + kTestKey).toStdString());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
}

TEST_F(ConnectionPagesTest, ReceivedLogKeepsPathRawBodyAndFieldsInOrder) {
  // Leaves this test's post as the only one counted below.
  server_->ClearReceived();
  const QByteArray body = "key=testkey&b=2&a=%A4%40+x&a=second";
  PostRaw("p_getconn.asp", body, {});
  const auto received = server_->LastReceived("p_getconn.asp");
  ASSERT_TRUE(received);
  EXPECT_EQ(received->path, "/p_getconn.asp");
  EXPECT_EQ(received->rawBody, body);
  EXPECT_EQ(received->contentType, "");
  // "%A4%40+x" decodes from CP950 to one Chinese character, a blank and x. Both fields named a are
  // kept in the order sent, and Value answers the first, while rawBody stays undecoded.
  const std::vector<standin::FormField> expected = {
      {"key", "testkey"}, {"b", "2"}, {"a", QString::fromUtf8("一 x")}, {"a", "second"}};
  EXPECT_EQ(received->fields, expected);
  EXPECT_EQ(received->Value("a"), QString::fromUtf8("一 x"));
  EXPECT_EQ(server_->ReceivedCount("p_getconn.asp"), 1);
}

}  // namespace
}  // namespace vm::test
