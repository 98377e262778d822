#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

class CampusPagesTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_TRUE(server_->AddCampusLogin("student01"));
    ASSERT_TRUE(server_->AddCampusLogin("elsewhere", "campus.example.edu:8080"));
    ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  }
};

TEST_F(CampusPagesTest, ServerLookUpNamesTheHostThatHoldsTheLogin) {
  EXPECT_EQ(Post("p_server_get.asp", "regId=student01").Text(), "OK_" + server_->HostPort() + "#");
  EXPECT_EQ(Post("p_server_get.asp", "regId=elsewhere").body, "OK_campus.example.edu:8080#");
  for (const QByteArray fields : {"regId=nobody", "regId=12345678", "regId="}) {
    SCOPED_TRACE(fields.toStdString());
    EXPECT_EQ(Post("p_server_get.asp", fields).body, "ERR_NOTFOUND");
  }
}

TEST_F(CampusPagesTest, FirstLoginSetsThePasswordAndLaterLoginsCheckIt) {
  const struct {
    QByteArray fields;
    QByteArray reply;
  } steps[] = {
      {"login=student01&password=abc", "ERR_PASSWORD_FORMAT"},
      {"login=student01&password=abc+defg", "ERR_PASSWORD_FORMAT"},
      {"login=student01&password=abcdefghijklm", "ERR_PASSWORD_FORMAT"},
      {"login=student01&password=Pass1234", "SET_"},
      {"login=student01&password=Pass1234", "OK_"},
      {"login=student01&password=pass1234", "ERR_WRONG_PASSWORD"},
      {"login=nobody&password=Pass1234", "ERR_NOTFOUND"},
      {"login=12345678&password=secret7", "ERR_NOTFOUND"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.fields.toStdString());
    EXPECT_EQ(Post("p_getlogin.asp", step.fields).body, step.reply);
  }
}

TEST_F(CampusPagesTest, PasswordLengthsFourAndTwelveAreAccepted) {
  ASSERT_TRUE(server_->AddCampusLogin("student02"));
  EXPECT_EQ(Post("p_getlogin.asp", "login=student01&password=abcd").body, "SET_");
  EXPECT_EQ(Post("p_getlogin.asp", "login=student02&password=abcdefghijkl").body, "SET_");
}

}  // namespace
}  // namespace vm::test
