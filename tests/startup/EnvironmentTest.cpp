#include "startup/Environment.h"
#include "tests/startup/StartupFixture.h"

namespace vm {
namespace {

using EnvironmentTest = test::StartupFixture;

const QString kMain = QStringLiteral(VELMORA_DEFAULT_SERVER);
const QString kUpdateHost = QStringLiteral(VELMORA_DEFAULT_UPDATE_HOST);

TEST_F(EnvironmentTest, DebugIniSetsEngineSwitchesAndTheDeveloperWindow) {
  struct Case {
    QStringList ini;  // empty: no debug.ini
    bool web, wbank, detail, debugWindow;
  };
  const Case cases[] = {
      {{}, true, true, false, false},
      {{"WebEngine=TRUE"}, true, false, false, false},
      {{"WebEngine=yes", "WebEngineWbank = true"}, false, true, false, false},
      {{"WebEngine=", "DetailMessage=True", "DebugWindow=true"}, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini.join('|').toStdString());
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    QFile::remove(ProgramFile("debug.ini"));
    if (!c.ini.isEmpty()) WriteDebugIni(c.ini);
    int developerWindows = 0;
    InitEnvironment([&] { ++developerWindows; });
    EXPECT_EQ(App().env.UseWebEngine, c.web);
    EXPECT_EQ(App().env.UseWebEngineWbank, c.wbank);
    EXPECT_EQ(App().env.ShowDetailMessage, c.detail);
    EXPECT_EQ(developerWindows, c.debugWindow ? 1 : 0);
  }
}

TEST_F(EnvironmentTest, ServerRootsComeFromTheEditionAndDebugIni) {
  struct Case {
    const char* edition;
    QStringList ini;
    QString publisher, server, fileServer, acServer, updateHost, webSite;
  };
  const QString campus = kMain;  // the build gives the campus server the same root
  const Case cases[] = {
      {"VLM", {}, kMain, kMain, kMain, "", kUpdateHost, kMain},
      {"VLQ", {}, kMain, kMain, campus, campus, "", kMain},
      {"VLQ",
       {"VLQ_UpdaterUrlRoot=update.example", "VLQ_ServerUrlRoot=http://q.example/"},
       kMain,
       "http://q.example/",
       campus,
       campus,
       "",
       kMain},
      {"VLM",
       {"VLM_UpdaterUrlRoot=update.example/v2", "VLM_ACServerRoot=http://ac.example/"},
       kMain,
       kMain,
       kMain,
       "http://ac.example/",
       "update.example/v2",
       kMain},
      {"VLM",
       {"VLQ_ServerUrlRoot=http://q.example/", "VLM_ServerUrlRoot="},
       kMain,
       kMain,
       kMain,
       "",
       kUpdateHost,
       kMain},
      {"ABC", {"VLM_ServerUrlRoot=http://m.example/"}, "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.ini.join('|').toStdString());
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    App().env.EditionCode = c.edition;
    QFile::remove(ProgramFile("debug.ini"));
    if (!c.ini.isEmpty()) WriteDebugIni(c.ini);
    InitEnvironment();
    const Environment& env = App().env;
    EXPECT_EQ(env.WebEnginePublisherRoot, c.publisher);
    EXPECT_EQ(env.ServerUrlRoot, c.server);
    EXPECT_EQ(env.WebEngineFileServerRoot, c.fileServer);
    EXPECT_EQ(env.ACServerRoot, c.acServer);
    EXPECT_EQ(env.UpdaterUrlRoot, c.updateHost);
    EXPECT_EQ(env.WebSiteRoot, c.webSite);
  }
}

TEST_F(EnvironmentTest, FoldersFilesAndDatabasesLiveUnderTheBaseFolder) {
  InitEnvironment();
  const Environment& env = App().env;
  EXPECT_EQ(env.BaseFolder, scratch_.path());
  EXPECT_EQ(env.ProductCode, "vlm");
  EXPECT_EQ(env.ClientKey, VELMORA_CLIENT_KEY);
  EXPECT_EQ(env.EngineFolder, BaseFile("Lexomir/"));
  EXPECT_EQ(env.SetupFilePath, BaseFile("velmora/setup.set"));
  EXPECT_EQ(env.EngineSettingsFile, BaseFile("Lexomir/registry.set"));
  EXPECT_EQ(env.UserDbConnectString, BaseFile("velmora/Velmora.mdb"));
  EXPECT_EQ(env.ErrTypeDbConnectString, BaseFile("Lexomir/data/err4list.mdb"));
  EXPECT_TRUE(FileExists(env.UserDbConnectString));
  EXPECT_TRUE(FileExists(env.ErrTypeDbConnectString));
}

}  // namespace
}  // namespace vm
