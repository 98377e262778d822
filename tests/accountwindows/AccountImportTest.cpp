#include <QTest>

#include "account/OldAccountLogin.h"
#include "account/SyncRun.h"
#include "account/ui/frmSetup.h"
#include "account/ui/frmSyncLogin.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/WindowHelpers.h"
#include "tests/accountwindows/AccountWindowsFixture.h"
#include "tests/requests/FakeServer.h"

namespace vm::test {
namespace {

using AccountImportTest = AccountWindowsTest;

TEST_F(AccountImportTest, OldAccountLoginAnswersEachServerReply) {
  struct Case {
    const char* name;
    QString account, password;
    bool online;
    bool accepted;
    QStringList shown;
    QString sentPno, sentPw;
  };
  const Case cases[] = {
      {"dashes and blanks",
       " 2023-00 01 ",
       "  secret-2023 ",
       true,
       true,
       {},
       kOldPno,
       "secret-2023"},
      {"wrong password", kOldPno, "secret", true, false, {"32"}, kOldPno, "secret"},
      {"unknown account", "99999999", "x", true, false, {"31"}, "99999999", "x"},
      {"empty fields", "", "", true, false, {"31"}, "", ""},
      {"server offline", kOldPno, kOldPassword, false, false, {"1"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App().account.SyncPno = kPno;
    prompts_ = ScriptedPrompts();
    server_->ClearReceived();
    server_->SetServerOnline(c.online);
    EXPECT_EQ(CheckOldAccountLogin(c.account, c.password), c.accepted);
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(App().account.SyncPno, c.accepted ? QString(kOldPno) : QString(kPno));
    const auto sent = server_->LastReceived("p_getauthwithpw.asp");
    ASSERT_EQ(sent.has_value(), c.online);
    if (sent) {
      EXPECT_EQ(sent->Value("pno"), c.sentPno);
      EXPECT_TRUE(sent->SecretWas("pw", c.sentPw));
    }
  }
}

TEST_F(AccountImportTest, OtherRefusalsShowNothingAndKeepTheDialogOpen) {
  FakeServer server;
  server.Answer("p_getconn.asp", "ONLINE_2024-05-03 14:05:09");
  server.Answer("p_getauthwithpw.asp", "ERR_LOCKED");
  UseServer(server.Root());
  App().account.SyncPno = kPno;
  EXPECT_FALSE(CheckOldAccountLogin(kOldPno, kOldPassword));
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_EQ(App().account.SyncPno, kPno);
}

// Types into the old-account login and presses OK.
void TryLogin(const QString& account, const QString& password) {
  frmSyncLogin& login = SyncLoginWindow();
  login.txtPno()->setText(account);
  login.txtPass()->setText(password);
  QTest::mouseClick(login.cmdButtons(0), Qt::LeftButton);
}

TEST_F(AccountImportTest, ImportRunsOnlyOnceTheOlderAccountIsAccepted) {
  frmSetup& setup = SetupWindow();
  setup.ShowSetup();
  const double left = LeftTwips(&setup);
  prompts_.answers = {"OK"};  // message 49
  bool tried = false;
  QMetaObject::Connection watch = QObject::connect(
      &SyncLoginWindow(), &frmSyncLogin::Shown, &setup,
      [&] {
        EXPECT_NEAR(LeftTwips(&setup), -20000, 15);  // to the pixel
        TryLogin(kOldPno, "not-the-password");
        // The refusal's message box is answered; the login stays and nothing runs.
        EXPECT_EQ(prompts_.shown, QStringList({"49", "32"}));
        EXPECT_TRUE(SyncLoginWindow().IsLoaded());
        EXPECT_TRUE(prompts_.progress.isEmpty());
        TryLogin("2023-0001", kOldPassword);
        tried = true;
      },
      Qt::QueuedConnection);

  setup.picButtons_Click(frmSetup::kImport);
  QObject::disconnect(watch);

  ASSERT_TRUE(tried);
  EXPECT_FALSE(SyncLoginWindow().IsLoaded());
  EXPECT_EQ(App().account.SyncPno, kOldPno);
  EXPECT_EQ(App().wait.MessageBoxReply, "OK");
  EXPECT_FALSE(prompts_.progress.isEmpty());  // the run's wait box
  EXPECT_TRUE(setup.IsLoaded());
  EXPECT_EQ(LeftTwips(&setup), left);
  // The import run reports its own end: the older account holds no records.
  ASSERT_TRUE(WaitUntil([] { return !SyncWindow().CompletionPending(); }, kLimitMs));
  EXPECT_EQ(prompts_.shown, QStringList({"49", "32", "5001"}));
}

TEST_F(AccountImportTest, RefusedQuestionOrCancelledLoginImportsNothing) {
  struct Case {
    const char* name;
    QString answer49;
    bool loginShown;
  };
  for (const Case& c :
       {Case{"question refused", "CANCEL", false}, Case{"login cancelled", "OK", true}}) {
    SCOPED_TRACE(c.name);
    frmSetup& setup = SetupWindow();
    setup.ShowSetup();
    prompts_ = ScriptedPrompts();
    prompts_.answers = {c.answer49};
    App().account.SyncPno = kPno;
    bool shown = false;
    QMetaObject::Connection watch = QObject::connect(
        &SyncLoginWindow(), &frmSyncLogin::Shown, &setup,
        [&] {
          shown = true;
          SyncLoginWindow().txtPno()->setText(kOldPno);
          QTest::mouseClick(SyncLoginWindow().cmdButtons(1), Qt::LeftButton);
          // Cancel fades the dialog out.
          EXPECT_LT(SyncLoginWindow().Fade().step(), 0);
        },
        Qt::QueuedConnection);

    setup.picButtons_Click(frmSetup::kImport);
    QObject::disconnect(watch);

    EXPECT_EQ(shown, c.loginShown);
    EXPECT_EQ(App().account.SyncPno, kPno);
    EXPECT_TRUE(prompts_.progress.isEmpty());
    EXPECT_EQ(prompts_.shown, QStringList{"49"});
    EXPECT_TRUE(setup.IsLoaded());
    ASSERT_TRUE(WaitUntil([] { return !SyncLoginWindow().IsLoaded(); }, kLimitMs));
    // The dialog keeps nothing.
    EXPECT_TRUE(SyncLoginWindow().txtPno()->text().isEmpty());
  }
}

// A check waits for its engine while the settings window stays open: the
// import's question, login and run would wait inside the check's wait and
// hold its result until they all ended. The import is refused meanwhile.
TEST_F(AccountImportTest, ImportIsRefusedWhileACheckWaits) {
  frmSetup& setup = SetupWindow();
  setup.ShowSetup();
  prompts_ = ScriptedPrompts();
  prompts_.answers = {"CANCEL"};
  App().handoff.CheckBusy = true;
  setup.picButtons_Click(frmSetup::kImport);
  App().handoff.CheckBusy = false;
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_FALSE(SyncLoginWindow().IsLoaded());
  EXPECT_TRUE(setup.IsLoaded());
}

}  // namespace
}  // namespace vm::test
