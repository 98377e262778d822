/*
 * Checks the server object's own life: data kept in a file across instances, refusal to start on
 * an unusable file or busy port, release of the port on Stop, and repeatable demo seeding.
 */
#include <QFile>

#include "tests/server/ServerFixture.h"
#include "tests/support/ScratchFolder.h"

namespace vm::test {
namespace {

standin::ServerSettings settingsWithFile(const QString& file) {
  standin::ServerSettings settings;
  settings.clientKey = kTestKey;
  settings.dataFile = file;
  return settings;
}

TEST(LocalServerTest, AccountsOutliveTheServerAndNoPasswordIsStoredInClear) {
  ScratchFolder scratch;
  const QString file = scratch.file("server.sqlite");
  {
    // The inner block destroys this server before its file is read and opened again. Accounts can
    // be added without starting it.
    standin::LocalServer server(settingsWithFile(file));
    ASSERT_TRUE(server.AddAccount("12345678", "clearTextPw9"));
  }
  EXPECT_FALSE(ReadFile(file).contains("clearTextPw9"));

  // The login below also proves that the account reached the file; without it, the search for the
  // clear password would pass on an empty file.
  standin::LocalServer reopened(settingsWithFile(file));
  ASSERT_TRUE(reopened.Start(0));
  httplib::Client client("127.0.0.1", reopened.Port());
  auto reply = client.Post("/p_getauthwithpw.asp", "key=testkey&pno=12345678&pw=clearTextPw9",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "OK_");
}

TEST(LocalServerTest, DataFileThatCannotBeOpenedKeepsTheServerFromStarting) {
  ScratchFolder scratch;
  // SQLite creates a missing file but not a missing folder, so opening fails.
  standin::LocalServer server(settingsWithFile(scratch.file("missing-folder/server.sqlite")));
  EXPECT_FALSE(server.IsReady());
  EXPECT_FALSE(server.Start(0));
  EXPECT_FALSE(server.AddAccount("12345678", "pw12"));
}

TEST(LocalServerTest, BusyPortIsRefusedAndStopFreesIt) {
  standin::LocalServer first(settingsWithFile({}));
  ASSERT_TRUE(first.Start(0));
  standin::LocalServer second(settingsWithFile({}));
  EXPECT_FALSE(second.Start(first.Port()));
  // The same second server that was refused must be able to start later, on this very port.
  const int port = first.Port();
  first.Stop();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.Start(port));
  EXPECT_EQ(second.Root(), QString("http://127.0.0.1:%1/").arg(port));
}

using DemoSeedTest = ServerTest;

TEST_F(DemoSeedTest, DemoAccountAndCampusLoginWork) {
  ASSERT_TRUE(server_->SeedDemo());
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=12345678&pw=demo1234").body, "OK_");
  EXPECT_EQ(Post("p_getlogin.asp", "login=student01&password=mine1234").body, "SET_");
  // Seeding again keeps what the accounts hold.
  ASSERT_TRUE(server_->SeedDemo("other99"));
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=12345678&pw=demo1234").body, "OK_");
  // OK_ instead of SET_ shows that the second seeding kept the password chosen at the first login;
  // likewise "other99" did not replace demo1234.
  EXPECT_EQ(Post("p_getlogin.asp", "login=student01&password=mine1234").body, "OK_");
}

}  // namespace
}  // namespace vm::test
