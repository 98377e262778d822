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

// A run that starts its own server names it in VELMORA_SERVER_ROOT: every
// default root, the web site's and the update host follow it, so nothing
// goes to whatever else listens at the build's address; debug.ini still
// wins (the web site follows its main server unless it names one), and a
// value that is no web address is not taken.
TEST_F(EnvironmentTest, ServerRootsComeFromTheEditionTheRunsServerAndDebugIni) {
  struct Case {
    const char* edition;
    QStringList ini;
    QString publisher, server, fileServer, acServer, updateHost, webSite;
    const char* runServer = "";  // VELMORA_SERVER_ROOT
  };
  const QString own = "http://127.0.0.1:40123/";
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
       "http://q.example/"},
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
      {"VLM", {}, own, own, own, "", "127.0.0.1:40123", own, "http://127.0.0.1:40123/"},
      {"VLQ", {}, own, own, own, own, "", own, "http://127.0.0.1:40123"},
      {"VLM",
       {"VLM_ServerUrlRoot=http://m.example/"},
       own,
       "http://m.example/",
       own,
       "",
       "127.0.0.1:40123",
       "http://m.example/",
       "http://127.0.0.1:40123/"},
      {"VLM",
       {"VLM_ServerUrlRoot=http://m.example/", "VLM_WebSiteRoot=http://w.example/"},
       own,
       "http://m.example/",
       own,
       "",
       "127.0.0.1:40123",
       "http://w.example/",
       "http://127.0.0.1:40123/"},
      {"VLM", {}, kMain, kMain, kMain, "", kUpdateHost, kMain, "file:///etc/"},
      {"VLM", {}, kMain, kMain, kMain, "", kUpdateHost, kMain, "127.0.0.1:40123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.ini.join('|').toStdString() + " " + c.runServer);
    test::ScopedEnv runServer("VELMORA_SERVER_ROOT", c.runServer);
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
  EXPECT_EQ(env.BaseFolderShown, scratch_.path());
  EXPECT_EQ(RealPathOfHeld(env.BaseFolder), scratch_.path());
  EXPECT_EQ(env.ProductCode, "vlm");
  EXPECT_EQ(env.ClientKey, VELMORA_CLIENT_KEY);
  EXPECT_EQ(RealPathOfHeld(env.EngineFolder), BaseFile("Lexomir/"));
  EXPECT_EQ(RealPathOfHeld(env.SetupFilePath), BaseFile("velmora/setup.set"));
  EXPECT_EQ(RealPathOfHeld(env.EngineSettingsFile), BaseFile("Lexomir/registry.set"));
  EXPECT_EQ(RealPathOfHeld(env.UserDbConnectString), BaseFile("velmora/Velmora.mdb"));
  EXPECT_EQ(RealPathOfHeld(env.ErrTypeDbConnectString), BaseFile("Lexomir/data/err4list.mdb"));
  EXPECT_TRUE(FileExists(env.UserDbConnectString));
  EXPECT_TRUE(FileExists(env.ErrTypeDbConnectString));
}

// A world-writable TMP of the learner is the learner's own, only too open: it
// is closed in place and kept, so their records stay in sight. What another
// user planted there while it was open (their own velmora/ with a link to
// their file) is set aside, and the learner is told.
TEST_F(EnvironmentTest, WorldWritableTmpIsClosedAndWhatOthersPlantedIsSetAside) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  QTemporaryDir shared, other;
  ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
  test::WriteFile(other.filePath("theirs.mdb"), "their file");
  QDir().mkpath(shared.filePath("velmora"));
  ASSERT_TRUE(QFile::link(other.filePath("theirs.mdb"), shared.filePath("velmora/Velmora.mdb")));
  ASSERT_EQ(::chown(QFile::encodeName(shared.filePath("velmora")).constData(), 65534, 65534), 0);
  test::ScopedEnv tmp("TMP", QFile::encodeName(shared.path()));

  ASSERT_TRUE(InitEnvironment());
  EXPECT_EQ(App().env.BaseFolderShown, shared.path());
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(shared.path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_TRUE(Database::Open(App().env.UserDbConnectString));
  EXPECT_EQ(test::ReadFile(other.filePath("theirs.mdb")), "their file");
  EXPECT_TRUE(QFileInfo(shared.filePath("velmora.untrusted1/Velmora.mdb")).isSymLink());
  ASSERT_EQ(App().env.FolderNotices.size(), 1u);
  EXPECT_EQ(App().env.FolderNotices[0].messageId, "6001");
  EXPECT_EQ(App().env.FolderNotices[0].detail,
            shared.filePath("velmora") + " → " + shared.filePath("velmora.untrusted1"));
}

// In a private base folder, whatever stands where our folders go and is not
// the user's own folder (a link, another user's folder, a file) is moved
// aside and the folder made afresh; the learner is told of each.
TEST_F(EnvironmentTest, FoldersThatAreNotPrivateAreMadeAfresh) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  QTemporaryDir other;
  test::WriteFile(other.filePath("Velmora.mdb"), "their file");
  ASSERT_TRUE(QFile::link(other.path(), BaseFile("velmora")));
  QDir().mkpath(BaseFile("Lexomir"));
  ASSERT_EQ(::chown(QFile::encodeName(BaseFile("Lexomir")).constData(), 65534, 65534), 0);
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
  QStringList told;
  for (const FolderNotice& notice : App().env.FolderNotices)
    told << notice.messageId + " " + notice.detail;
  EXPECT_EQ(told,
            (QStringList{"6001 " + BaseFile("velmora") + " → " + BaseFile("velmora.untrusted1"),
                         "6001 " + BaseFile("Lexomir") + " → " + BaseFile("Lexomir.untrusted1"),
                         "6001 " + BaseFile("Orvanta") + " → " + BaseFile("Orvanta.untrusted1")}));
}

}  // namespace
}  // namespace vm
