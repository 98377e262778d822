#include <sys/stat.h>

#include <QFile>

#include "platform/Cp950.h"
#include "platform/Database.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"
#include "startup/SettingsFile.h"
#include "tests/startup/StartupFixture.h"

namespace vm {
namespace {

class InstallUpkeepTest : public test::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    InitEnvironment();
    prompts_.progress.clear();
    prompts_.closed = 0;
  }
  QString data(const QString& name) const { return BaseFile("velmora/" + name); }
  QString maker(const QString& name) const { return BaseFile("Orvanta/" + name); }
  QString needSync() const { return ReadWriteSetFile(App().env.SetupFilePath, "R", "NeedSync"); }
};

TEST_F(InstallUpkeepTest, DatabaseWithARightMarkerStays) {
  for (const QByteArray marker : {"20140302-2047\r\n", "20140302-2047   \r\nmore\r\n"}) {
    test::WriteFile(data("dbver.set"), marker);
    test::WriteFile(data("Velmora.mdb"), "rows");
    CheckDbVersion();
    EXPECT_EQ(test::ReadFile(data("Velmora.mdb")), "rows");
    EXPECT_FALSE(QFile::exists(data("Velmora.mdb.old")));
    EXPECT_EQ(needSync(), "");
  }
}

// A wrong or missing marker keeps the learner's rows as Velmora.mdb.old
// (replacing an older one) for recovery, and asks for a synchronisation.
TEST_F(InstallUpkeepTest, DatabaseWithAWrongOrMissingMarkerIsKeptAsOld) {
  for (const char* marker : std::initializer_list<const char*>{
           "20140302-2048\r\n", " \r\n20140302-2047\r\n", "", nullptr}) {
    SCOPED_TRACE(marker ? marker : "no dbver.set");
    ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "N");
    QFile::remove(data("dbver.set"));
    if (marker) test::WriteFile(data("dbver.set"), marker);
    test::WriteFile(data("Velmora.mdb.old"), "older");
    test::WriteFile(data("Velmora.mdb"), "rows");

    CheckDbVersion();
    EXPECT_FALSE(QFile::exists(data("Velmora.mdb")));
    EXPECT_EQ(test::ReadFile(data("Velmora.mdb.old")), "rows");
    EXPECT_EQ(needSync(), "Y");
  }
}

TEST_F(InstallUpkeepTest, MissingDataFolderIsCreatedPrivate) {
  QDir(BaseFile("velmora")).removeRecursively();
  CheckDbVersion();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(BaseFile("velmora")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(needSync(), "Y");
}

TEST_F(InstallUpkeepTest, UnpacksOnlyWhatIsMissing) {
  test::WriteFile(data("Velmora.mdb"), "mine");
  QFile::remove(BaseFile("Lexomir/data/err4list.mdb"));

  EXPECT_TRUE(ExtractDataFiles());
  EXPECT_EQ(test::ReadFile(data("Velmora.mdb")), "mine");
  auto catalogue = Database::Open(BaseFile("Lexomir/data/err4list.mdb"));
  ASSERT_TRUE(catalogue);
  EXPECT_TRUE(catalogue->Query("SELECT errtype_id, errtype FROM errtype").ok);
  EXPECT_EQ(prompts_.progress, QStringList{"3001"});
  EXPECT_EQ(prompts_.closed, 1);
}

TEST_F(InstallUpkeepTest, DatabaseOfAnEarlierVersionGetsTheIndexesOfItsIdLookups) {
  QFile::remove(data("Velmora.mdb"));
  {
    auto db = Database::Open(data("Velmora.mdb"), true);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->ExecScript(
        "CREATE TABLE oksentence (sid TEXT COLLATE NOCASE, sentence TEXT, upload TEXT);"
        "CREATE TABLE errsentence (id TEXT COLLATE NOCASE, sentence TEXT, upload TEXT);"
        "INSERT INTO oksentence VALUES ('S1', 'Kept.', 'N');"));
  }
  EXPECT_TRUE(ExtractDataFiles());
  auto db = Database::Open(data("Velmora.mdb"));
  ASSERT_TRUE(db);
  const struct {
    const char* lookup;
    const char* index;
  } cases[] = {{"UPDATE oksentence SET upload = 'D' WHERE sid = 's1'", "oksentence_sid"},
               {"UPDATE errsentence SET upload = 'D' WHERE id = 'e1'", "errsentence_id"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lookup);
    const QueryResult plan = db->Query(QStringLiteral("EXPLAIN QUERY PLAN ") + c.lookup);
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(plan.value(0, "detail").toString().contains(c.index));
  }
  EXPECT_EQ(db->FirstField("SELECT sentence FROM oksentence").toString(), "Kept.");
}

TEST_F(InstallUpkeepTest, MissingArchiveIsReportedAndTheStartGoesOn) {
  QFile::remove(ProgramFile("giz/vlmdata.giz"));
  QFile::remove(data("Velmora.mdb"));
  EXPECT_FALSE(ExtractDataFiles());
  EXPECT_FALSE(prompts_.progressOpen);
}

TEST_F(InstallUpkeepTest, UpdaterCopyIsRefreshedWhenMissingOlderOrNotPrivate) {
  struct Case {
    const char* what;
    const char* copyVersion;  // nullptr: no copy
    int copyMode;
    bool refreshed;
  };
  const Case cases[] = {
      {"no copy", nullptr, 0700, true},
      {"older copy", "2.0.0.9", 0700, true},
      {"same version", "2.0.0.10", 0700, false},
      {"newer copy", "2.0.0.11", 0700, false},
      {"copy others may change", "2.0.0.10", 0770, true},
  };
  InstallUpdater("2.0.0.10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(BaseFile("Orvanta")).removeRecursively();
    if (c.copyVersion) {
      test::WriteFile(maker("updater"), "old program");
      ::chmod(QFile::encodeName(maker("updater")).constData(), static_cast<mode_t>(c.copyMode));
      test::WriteFile(maker("updater.version"), QByteArray(c.copyVersion) + "\r\n");
    }
    DeployUpdater();
    EXPECT_EQ(test::ReadFile(maker("updater")) == test::ReadFile(ProgramFile("updater")),
              c.refreshed);
    if (c.refreshed) {
      EXPECT_EQ(GetFileVersion(maker("updater")), "2.0.0.10");
      EXPECT_TRUE(IsOwnedAndPrivate(maker("updater")));
    }
  }
}

TEST_F(InstallUpkeepTest, HandOverFileNamesTheProgramFolderInTheSystemCodePage) {
  DeployUpdater();
  EXPECT_EQ(test::ReadFile(maker("setup.txt")), ToCp950(program_.path()) + "\r\n");
  EXPECT_TRUE(IsOwnedAndPrivate(maker("setup.txt")));
  // A program run from an update's work folder never hands that folder on;
  // a program folder below a folder that only looks like one does.
  const struct {
    const char* folder;
    bool handedOn;
  } cases[] = {{"/.update-replaced-vlmtmp-Ab12Cd", false},
               {"/..update-vlmtmp-Ab12Cd.unpack-vlmtmp-Ef34Gh", false},
               {"/.update-vlmtmp-Ab12Cd/", false},
               {"/.update-tools/Velmora", true},
               {"/.update-vlmtmp-Ab12Cd/Velmora", true},
               {"/.update-Ab12Cd", true},
               {"/.update-notes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    test::WriteFile(maker("setup.txt"), "the last start's\r\n");
    App().env.ProgramFolder = program_.path() + c.folder;
    DeployUpdater();
    EXPECT_EQ(test::ReadFile(maker("setup.txt")),
              c.handedOn ? ToCp950(program_.path() + c.folder) + "\r\n" : "the last start's\r\n");
  }
}

TEST_F(InstallUpkeepTest, WaitingReplacementUpdaterTakesOverTheCopy) {
  InstallUpdater("2.0.0.10");
  InstallUpdater("2.0.0.12", "updater0");
  test::WriteFile(ProgramFile("updater0"), "replacement");
  DeployUpdater();
  EXPECT_EQ(test::ReadFile(maker("updater")), "replacement");
  EXPECT_EQ(GetFileVersion(maker("updater")), "2.0.0.12");
  EXPECT_FALSE(QFile::exists(ProgramFile("updater0")));
}

TEST_F(InstallUpkeepTest, DatabaseDriverCheckNeverStopsThisPlatform) {
  EXPECT_NE(GetWindowsVersion(), "2.6.1");
  EXPECT_TRUE(CheckAccessDriver());
}

}  // namespace
}  // namespace vm
