#include <sys/stat.h>

#include "platform/Database.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"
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

// Another user can write into a world-writable TMP and plant a link where the
// learner's database goes: such a TMP is passed over for the data folder.
TEST_F(EnvironmentTest, WorldWritableTmpIsPassedOverWithItsPlantedLinks) {
  QTemporaryDir shared, other, home;
  ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
  test::WriteFile(other.filePath("theirs.mdb"), "their file");
  QDir().mkpath(shared.filePath("velmora"));
  ASSERT_TRUE(QFile::link(other.filePath("theirs.mdb"), shared.filePath("velmora/Velmora.mdb")));
  test::ScopedEnv tmp("TMP", QFile::encodeName(shared.path()));
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(home.filePath("share")));

  ASSERT_TRUE(InitEnvironment());
  EXPECT_EQ(App().env.BaseFolder, home.filePath("share"));
  EXPECT_EQ(App().env.UserDbConnectString, home.filePath("share/velmora/Velmora.mdb"));
  EXPECT_TRUE(Database::Open(App().env.UserDbConnectString));
  EXPECT_EQ(test::ReadFile(other.filePath("theirs.mdb")), "their file");
  EXPECT_EQ(QDir(shared.filePath("velmora")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"Velmora.mdb"});
}

// In a private base folder, whatever stands where our folders go and is not
// the user's own private folder is moved aside and the folder made afresh.
TEST_F(EnvironmentTest, FoldersThatAreNotPrivateAreMadeAfresh) {
  QTemporaryDir other;
  test::WriteFile(other.filePath("Velmora.mdb"), "their file");
  ASSERT_TRUE(QFile::link(other.path(), BaseFile("velmora")));
  QDir().mkpath(BaseFile("Lexomir"));
  ::chmod(QFile::encodeName(BaseFile("Lexomir")).constData(), 0777);
  test::WriteFile(BaseFile("Orvanta"), "a file");

  ASSERT_TRUE(InitEnvironment());
  DeployUpdater();  // the maker's folder is made when the updater copy is kept up
  for (const char* folder : {"velmora", "Lexomir", "Orvanta"}) {
    SCOPED_TRACE(folder);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(BaseFile(folder)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode, S_IFDIR | 0700);
    EXPECT_TRUE(QFileInfo::exists(BaseFile(QString(folder) + ".untrusted1")));
  }
  EXPECT_TRUE(FileExists(App().env.UserDbConnectString));
  EXPECT_TRUE(FileExists(App().env.ErrTypeDbConnectString));
  EXPECT_EQ(test::ReadFile(other.filePath("Velmora.mdb")), "their file");
}

}  // namespace
}  // namespace vm
