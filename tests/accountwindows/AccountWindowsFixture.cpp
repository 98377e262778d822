#include "tests/accountwindows/AccountWindowsFixture.h"

#include "account/SetupSave.h"
#include "account/SyncRun.h"
#include "account/ui/AccountWindows.h"
#include "account/ui/frmFeedback.h"
#include "account/ui/frmPublisher.h"
#include "account/ui/frmSetup.h"
#include "account/ui/frmSyncLogin.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/support/AtTheEnd.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {
namespace {

std::unique_ptr<standin::LocalServer>& sharedServer() {
  static std::unique_ptr<standin::LocalServer> server;
  return server;
}

// The windows holding browser controls go before the application object
// ends, as when the program quits; then the server stops.
const bool kReleaseWindows = AtTheEnd([] {
  ReleaseAccountWindows();
  ReleaseSuggestWindow();
  ReleaseBrowserWindow();
  sharedServer().reset();
});

void unloadWindows() {
  SetupWindow().Unload();
  SyncLoginWindow().Unload();
  FeedbackWindow().Unload();
  PublisherWindow().Unload();
  MainBar().Unload();
}

}  // namespace

standin::LocalServer& SharedServer() {
  std::unique_ptr<standin::LocalServer>& server = sharedServer();
  if (!server) {
    standin::ServerSettings settings;
    settings.clientKey = kKey;
    server = std::make_unique<standin::LocalServer>(settings);
    EXPECT_TRUE(server->Start(0));
    EXPECT_TRUE(server->AddAccount(kPno, kPassword));
    EXPECT_TRUE(server->AddAccount(kOldPno, kOldPassword));
  }
  return *server;
}

void AccountWindowsTest::SetUp() {
  ResetAppState();
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path()));
  Environment& env = App().env;
  env.ProgramFolder = scratch_.path();
  env.ClientKey = kKey;
  env.RequestConnectTimeoutMs = 2000;
  env.RequestTotalTimeoutMs = 5000;
  App().account.UserPno = kPno;

  server_ = &SharedServer();
  ASSERT_TRUE(server_->IsRunning());
  server_->SetServerOnline(true);
  server_->ClearReceived();
  UseServer(server_->Root());

  SetPromptHost(&prompts_);
  SyncWindow().SetCompletionDelayMs(10);
  unloadWindows();
}

void AccountWindowsTest::TearDown() {
  // A settings copy still on its way ends in this test's folder.
  EXPECT_TRUE(WaitUntil([] { return !SettingsCopySending(); }, kLimitMs));
  unloadWindows();
  SetPromptHost(nullptr);
  ResetAppState();
}

void AccountWindowsTest::UseServer(const QString& root) {
  App().env.ServerUrlRoot = root;
  App().env.WebSiteRoot = root;
}

QString AccountWindowsTest::SetupKey(const QString& key) {
  return ReadWriteSetFile(App().env.SetupFilePath, "R", key);
}

QString AccountWindowsTest::EngineKey(const QString& key) {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

void AccountWindowsTest::SetEngineKey(const QString& key, const QString& value) {
  ReadWriteSetFile(App().env.EngineSettingsFile, "W", key, value);
}

QStringList AccountWindowsTest::SetupKeys() {
  QStringList keys;
  const QString text = QString::fromLatin1(ReadFile(App().env.SetupFilePath));
  for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
    keys << line.section('=', 0, 0);
  return keys;
}

}  // namespace vm::test
