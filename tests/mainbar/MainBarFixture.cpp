#include "tests/mainbar/MainBarFixture.h"

#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/ProgramEnd.h"
#include "startup/RecordIds.h"
#include "startup/SettingsFile.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm::test {
namespace {

// The pages of the browser windows go before the application object ends,
// as when the program quits.
class ReleaseWindowsAtTheEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    ReleaseSuggestWindow();
    ReleaseBrowserWindow();
  }
};
::testing::Environment* const kReleaseWindows =
    ::testing::AddGlobalTestEnvironment(new ReleaseWindowsAtTheEnd);

}  // namespace

void MainBarTest::SetUp() {
  ResetAppState();
  ResetRecordIdCounter();
  Environment& env = App().env;
  env.BaseFolder = scratch_.path();
  env.EngineFolder = JoinPath(env.BaseFolder, "Lexomir") + "/";
  env.EngineSettingsFile = env.EngineFolder + "registry.set";
  const QString data = JoinPath(env.BaseFolder, "velmora");
  ASSERT_TRUE(EnsurePrivateFolder(env.EngineFolder));
  ASSERT_TRUE(EnsurePrivateFolder(data));
  env.SetupFilePath = JoinPath(data, "setup.set");
  env.UserDbConnectString = JoinPath(data, "Velmora.mdb");
  RewriteEngineSettings("RESET");
  std::unique_ptr<Database> db = Database::Open(env.UserDbConnectString, true);
  ASSERT_TRUE(db);
  const std::optional<QByteArray> schema =
      ReadFileBytes(QStringLiteral(VELMORA_SCHEMA_DIR) + "/Velmora.sql");
  ASSERT_TRUE(schema);
  ASSERT_TRUE(db->ExecScript(QString::fromUtf8(*schema)));

  SetPromptHost(&prompts_);
  SetProgramEndHandler([this] { ++programEnds_; });
  Bar().Unload();
}

void MainBarTest::TearDown() {
  Bar().Unload();
  Bar().setEnabled(true);
  SplashWindow::Instance().Unload();
  SuggestWindow().Unload();
  frmBrowser().Unload();
  SetProgramEndHandler({});
  SetPromptHost(nullptr);
  ResetAppState();
}

frmMain& MainBarTest::Bar() { return MainBar(); }

void MainBarTest::LoadBar() {
  Bar().Load();
  ASSERT_TRUE(WaitUntil([] { return !Bar().FadeTimerRunning(); }, kLimitMs));
}

QVariant MainBarTest::Field(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  return db ? db->FirstField(sql, params) : QVariant();
}

void MainBarTest::Exec(const QString& sql) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db && db->Exec(sql)) << sql.toStdString();
}

QString MainBarTest::ExchangeKey(const QString& key) const {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

}  // namespace vm::test
