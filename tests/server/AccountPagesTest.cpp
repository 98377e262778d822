/*
 * Exercises the account pages over real HTTP: password check, settings copy, usage log and the
 * copying of records between accounts. Each test posts to a fresh server and compares exact
 * replies; where a page stores something, the test also looks at the stored state through server_.
 * The import tests join two pages: a passed check on p_getauthwithpw.asp is what lets
 * p_sync_client_new.asp read another account's records.
 */
#include "platform/Database.h"
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

class AccountPagesTest : public ServerTest {
 protected:
  // The base class has to run first, because it creates server_.
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  }
};

// "secret" is a prefix of the real password and must still fail. A missing pno is answered like an
// unknown account. fresh01 exists without a password, and an empty one must not match that state.
TEST_F(AccountPagesTest, PasswordCheckAnswersOkOrTheRefusal) {
  server_->AddCampusLogin("fresh01");  // no password yet
  ExpectReplies("p_getauthwithpw.asp", {
                                           {"pno=12345678&pw=secret7", "OK_"},
                                           {"pno=12345678&pw=secret", "ERR_WRONG_PASSWORD"},
                                           {"pno=12345678&pw=", "ERR_WRONG_PASSWORD"},
                                           {"pno=99999999&pw=secret7", "ERR_NOTFOUND"},
                                           {"pw=secret7", "ERR_NOTFOUND"},
                                           {"pno=fresh01&pw=", "ERR_WRONG_PASSWORD"},
                                       });
}

TEST_F(AccountPagesTest, SettingsCopyIsWrittenAndReadBackWithoutThePassword) {
  // An account that has never stored settings reads back as a bare "OK_".
  EXPECT_EQ(Post("p_getusersettings.asp", "pdcode=vlm&pno=12345678&met=r").body, "OK_");

  // The fields are name:value pairs parted by "$", and userPW stands last with nothing after its
  // colon: this is the form expected back.
  const QString settings = QString::fromUtf8(
      "alwaysOnTop:1$autoCleanHistory:0$autoKeyinPw:1$eduBackground:u1$feedbackErrData:1$"
      "FontSize:BIG$Pno:12345678$transformValue:240$userPW:");
  // The password contains both separators, "$" and ":". Cutting it off at the next "$" would leave
  // "s:w" in the stored copy, so everything after "userPW:" has to go.
  const QByteArray write = "pdcode=vlm&pno=12345678&met=w&setting=" + Encoded(settings + "pa$s:w");
  EXPECT_EQ(Post("p_getusersettings.asp", write).body, "OK_");
  EXPECT_EQ(server_->StoredSettings("12345678"), settings);
  EXPECT_EQ(Post("p_getusersettings.asp", "pdcode=vlm&pno=12345678&met=r").Text(),
            "OK_" + settings);
}

TEST_F(AccountPagesTest, SettingsCopyKeepsChineseTextInBig5) {
  const QString settings = QString::fromUtf8("eduBackground:大學$userPW:");
  Post("p_getusersettings.asp", "pdcode=vlm&pno=12345678&met=w&setting=" + Encoded(settings));
  const RawReply reply = Post("p_getusersettings.asp", "pdcode=vlm&pno=12345678&met=r");
  // Compares raw bytes, since decoding the reply first could hide a change of encoding. Each of
  // the two characters takes two bytes.
  EXPECT_EQ(reply.body, "OK_eduBackground:\xA4\x6A\xBE\xC7$userPW:");
}

TEST_F(AccountPagesTest, SettingsPageRefusesUnknownAccountsAndWrongFields) {
  ExpectReplies("p_getusersettings.asp",
                {
                    {"pdcode=vlm&pno=99999999&met=r", "ERR_NOTFOUND"},
                    {"pdcode=vlm&pno=99999999&met=w&setting=FontSize:BIG", "ERR_NOTFOUND"},
                    {"pdcode=xyz&pno=12345678&met=r", "ERR_PARAM"},
                    {"pdcode=vlm&pno=12345678&met=x", "ERR_PARAM"},
                    {"pdcode=vlm&pno=12345678", "ERR_PARAM"},
                });
  // The known account must still hold nothing after the refused requests.
  EXPECT_EQ(server_->StoredSettings("12345678"), "");
}

TEST_F(AccountPagesTest, UsageLogStoresTheActOfAKnownAccount) {
  EXPECT_EQ(Post("p_update_useract.asp", "pno=12345678&act=collo").body, "OK_");
  EXPECT_EQ(Post("p_update_useract.asp", "pno=99999999&act=collo").body, "ERR_NOTFOUND");
  EXPECT_EQ(Post("p_update_useract.asp", "pno=12345678&act=").body, "ERR_PARAM");
  QVariant logged;
  // group_concat folds all rows into one string, so a row left by either refused post would show
  // up in the comparison. The result is captured by reference and read once WithDatabase has
  // returned.
  server_->WithDatabase([&](Database& db) {
    logged = db.FirstField("SELECT group_concat(pno || ':' || act) FROM useract");
  });
  EXPECT_EQ(logged.toString(), "12345678:collo");
}

}  // namespace
}  // namespace vm::test

namespace vm::test {
namespace {

using ImportPermissionTest = ServerTest;

// The server's clock is set by hand, so the ten minutes pass without waiting. In copyOld, frompno
// is the account read from and pno the one copied into; FINISH marks a permitted copy.
TEST_F(ImportPermissionTest, AnotherAccountsRecordsNeedItsPasswordCheckedWithinTenMinutes) {
  const QDateTime loginTime(QDate(2024, 3, 2), QTime(10, 0));
  server_->SetDateTime(loginTime);
  ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  ASSERT_TRUE(server_->AddAccount("20230001", "older99"));
  const QByteArray copyOld = "tp=ok&pno=12345678&frompno=20230001&lastid=";
  // The account number alone is not enough, nor is a wrong password.
  EXPECT_EQ(Post("p_sync_client_new.asp", copyOld).body, "ERR_NOTFOUND");
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=20230001&pw=wrong").body, "ERR_WRONG_PASSWORD");
  EXPECT_EQ(Post("p_sync_client_new.asp", copyOld).body, "ERR_NOTFOUND");
  // The account's own records need no check.
  EXPECT_EQ(Post("p_sync_client_new.asp", "tp=ok&pno=12345678&frompno=12345678&lastid=").body,
            "FINISH");

  struct Case {
    int minutesAfterLogin;
    QByteArray reply;
  };
  // The limit includes the tenth minute: 600 seconds after the check is allowed, 660 is not. The
  // copy made at minute 10 also must not renew the permission, or minute 11 would pass.
  const Case cases[] = {{0, "FINISH"}, {10, "FINISH"}, {11, "ERR_NOTFOUND"}};
  // The clock still stands at loginTime here, so the minutes below count from this check.
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=20230001&pw=older99").body, "OK_");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutesAfterLogin);
    server_->SetDateTime(loginTime.addSecs(c.minutesAfterLogin * 60));
    EXPECT_EQ(Post("p_sync_client_new.asp", copyOld).body, c.reply);
  }
}

// The permission belongs to the address that sent the password and becomes tied to the first
// account it copies into.
TEST_F(ImportPermissionTest, OnlyTheClientThatPassedTheCheckCopiesAndOnlyIntoOneAccount) {
  ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  ASSERT_TRUE(server_->AddAccount("20230001", "older99"));
  ASSERT_TRUE(server_->AddAccount("20230002", "other88"));
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=20230001&pw=older99").body, "OK_");
  struct Case {
    const char* source;
    const char* fields;
    QByteArray reply;
  };
  // The order of the rows matters. The last is refused because the permission was already used for
  // 12345678. The first two come after the check and must not use it up, or the copies from the
  // own address would fail.
  const Case cases[] = {
      // Another client, which never gave the password, gets nothing.
      {"127.0.0.2", "tp=ok&pno=20230002&frompno=20230001&lastid=", "ERR_NOTFOUND"},
      {"127.0.0.2", "tp=ok&pno=12345678&frompno=20230001&lastid=", "ERR_NOTFOUND"},
      // The client that did copies into one account, every table of it.
      {kOwnAddress, "tp=ok&pno=12345678&frompno=20230001&lastid=", "FINISH"},
      {kOwnAddress, "tp=err&pno=12345678&frompno=20230001&lastid=", "FINISH"},
      {kOwnAddress, "tp=essay&pno=12345678&frompno=20230001&lastid=", "FINISH"},
      {kOwnAddress, "tp=ok&pno=20230002&frompno=20230001&lastid=", "ERR_NOTFOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.fields);
    // The source address must be bindable on this machine. If it is not, the reply body is empty
    // and the row fails instead of passing as a refusal.
    EXPECT_EQ(PostFrom(c.source, "p_sync_client_new.asp", c.fields).body, c.reply);
  }
}

}  // namespace
}  // namespace vm::test
