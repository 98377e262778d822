/*
 * Checks that pages refuse a post without the exact client key, that the key's place in the body
 * does not matter, and that a server with default settings takes the key the program was built
 * with.
 */
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using KeyCheckTest = ServerTest;

TEST_F(KeyCheckTest, EveryPageRefusesAMissingOrWrongKey) {
  // A page is covered only when it is named here, so a new one has to be added by hand.
  const QStringList pages = {"p_getconn.asp",           "p_passWebEngine_conn.asp",
                             "p_all_webengine_get.asp", "p_getversion.asp",
                             "p_publisher_news.asp",    "p_getusersettings.asp",
                             "p_com_translate.asp",     "p_getauthwithpw.asp",
                             "p_update_useract.asp",    "p_server_get.asp",
                             "p_getlogin.asp"};
  // Covers an absent key, an empty one, one letter too few or too many, wrong case and a misspelt
  // field name. The refusal travels in the body; the status stays 200.
  const QList<QByteArray> badBodies = {
      "", "type=vlm", "key=", "key=testke", "key=testkeyy", "key=TESTKEY", "kee=testkey"};
  for (const QString& page : pages) {
    for (const QByteArray& body : badBodies) {
      SCOPED_TRACE((page + " " + body).toStdString());
      const RawReply reply = PostRaw(page, body);
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.body, "ERR_KEY");
    }
  }
}

TEST_F(KeyCheckTest, KeyIsReadFromItsFieldWhereverItStands) {
  EXPECT_TRUE(PostRaw("p_getconn.asp", "x=1&key=testkey").body.startsWith("ONLINE_"));
}

// Uses no fixture, because ServerTest would replace the default key with its own.
TEST(DefaultKeyTest, DefaultServerTakesTheProgramsBuildTimeKey) {
  standin::LocalServer server;
  ASSERT_TRUE(server.Start(0));
  httplib::Client client("127.0.0.1", server.Port());
  auto reply = client.Post("/p_getconn.asp", std::string("key=") + VELMORA_CLIENT_KEY,
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body.rfind("ONLINE_", 0), 0u) << reply->body;
}

}  // namespace
}  // namespace vm::test
