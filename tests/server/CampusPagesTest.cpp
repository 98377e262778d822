/*
 * Checks the two campus pages: the look-up of the host that holds a login, and the login itself,
 * whose first use sets the password. Both work on logins made in SetUp.
 */
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

class CampusPagesTest : public ServerTest {
 protected:
  // student01 belongs to this server and elsewhere to another host, both without a password. The
  // ordinary account 12345678 is there to show that neither page takes it for a campus login.
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_TRUE(server_->AddCampusLogin("student01"));
    ASSERT_TRUE(server_->AddCampusLogin("elsewhere", "campus.example.edu:8080"));
    ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  }
};

TEST_F(CampusPagesTest, ServerLookUpNamesTheHostThatHoldsTheLogin) {
  EXPECT_EQ(Post("p_server_get.asp", "regId=student01").Text(), "OK_" + server_->HostPort() + "#");
  ExpectReplies("p_server_get.asp", {{"regId=elsewhere", "OK_campus.example.edu:8080#"},
                                     {"regId=nobody", "ERR_NOTFOUND"},
                                     {"regId=12345678", "ERR_NOTFOUND"},
                                     {"regId=", "ERR_NOTFOUND"}});
}

// The rows build on each other: the refused formats must leave the password unset, so that
// Pass1234 is answered SET_ and, repeated, OK_. The "+" decodes to a blank, which is refused
// although the length of eight is allowed.
TEST_F(CampusPagesTest, FirstLoginSetsThePasswordAndLaterLoginsCheckIt) {
  ExpectReplies("p_getlogin.asp",
                {
                    {"login=student01&password=abc", "ERR_PASSWORD_FORMAT"},
                    {"login=student01&password=abc+defg", "ERR_PASSWORD_FORMAT"},
                    {"login=student01&password=abcdefghijklm", "ERR_PASSWORD_FORMAT"},
                    {"login=student01&password=Pass1234", "SET_"},
                    {"login=student01&password=Pass1234", "OK_"},
                    {"login=student01&password=pass1234", "ERR_WRONG_PASSWORD"},
                    {"login=nobody&password=Pass1234", "ERR_NOTFOUND"},
                    {"login=12345678&password=secret7", "ERR_NOTFOUND"},
                });
}

TEST_F(CampusPagesTest, PasswordLengthsFourAndTwelveAreAccepted) {
  // A password can be set only once per login, so the second length needs a login of its own.
  ASSERT_TRUE(server_->AddCampusLogin("student02"));
  ExpectReplies("p_getlogin.asp", {{"login=student01&password=abcd", "SET_"},
                                   {"login=student02&password=abcdefghijkl", "SET_"}});
}

}  // namespace
}  // namespace vm::test
