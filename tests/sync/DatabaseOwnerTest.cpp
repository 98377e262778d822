#include <QDir>
#include <QFile>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/DataFolderReset.h"
#include "startup/DatabaseOwner.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"
#include "startup/SettingsFile.h"
#include "startup/UpdaterStart.h"
#include "startup/VersionCheck.h"
#include "tests/support/LearnerFolders.h"
#include "tests/support/UserDatabase.h"
#include "tests/sync/SyncFixture.h"

namespace vm::test {
namespace {

const QString kDesktop = kPno;    // the account the desktop edition logs in with
const QString kCampus = kOldPno;  // the campus edition's login on the same machine

// The desktop and campus editions take turns on one data folder, each
// leaving rows that its own start has not sent yet; the program folder holds
// the data archive a fresh database comes from.
class DatabaseOwnerTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    App().account.UserPno.clear();
    App().account.SyncPno.clear();
    QDir().mkpath(scratch_.file("giz"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_GIZ_DIR "/vlmdata.giz"),
                            scratch_.file("giz/vlmdata.giz")));
  }

  void TearDown() override {
    App().env.EditionCode = QStringLiteral("VLM");
    SyncTest::TearDown();
  }

  // A start of an edition logged in as `account` (empty: none yet; the
  // campus edition logs in as kCampus): the start-up's claim of the
  // database and, when an account is known, its quiet synchronisation run.
  void StartAs(const QString& account, const QString& edition = {}) {
    App().env.EditionCode = !edition.isEmpty()   ? edition
                            : account == kCampus ? QStringLiteral("VLQ")
                                                 : QStringLiteral("VLM");
    App().account.UserPno = account;
    App().account.SyncPno = account;
    // The start-up unpacks a database when none is in place.
    if (!FileExists(App().env.UserDbConnectString)) {
      ASSERT_TRUE(UnpackDataArchive());
    }
    ClaimDatabaseFor(account);
    if (!account.isEmpty()) Run("NOMSG");
  }

  // The correct sentences the server holds for an account, sorted.
  QStringList ServerRows(const QString& account) {
    return ServerColumn("select sentence from sync_sentence_rows where pno = '" + account +
                        "' order by sentence");
  }
  QStringList LocalRows() { return Column("select sentence from oksentence order by sentence"); }
  QStringList ServerEssays(const QString& account) {
    return ServerColumn("select essayId from sync_essays where pno = '" + account +
                        "' order by essayId");
  }
  QStringList LocalEssays() { return Column("select essayId from essay order by essayId"); }
};

// The desktop edition with no account writes sentences and two essays; a
// campus learner logs in on the same data folder; the desktop edition starts
// again, then its learner opens an account. Each edition works on its own
// learner's database, and every row reaches its own account only.
TEST_F(DatabaseOwnerTest, DesktopRowsWithoutAnAccountNeverReachACampusAccount) {
  struct Step {
    QString account;                     // who starts (the campus edition as kCampus)
    QStringList localRows, localEssays;  // the database it works on afterwards
    QStringList desktopRows, campusRows, campusEssays;  // the server's afterwards
    QStringList made;                                   // rows the learner makes then, not sent yet
  };
  const Step steps[] = {
      {"", {"d1", "d2"}, {"E1", "E2"}, {}, {}, {}, {"d3"}},
      {kCampus, {}, {}, {}, {}, {}, {"c1"}},
      {"", {"d1", "d2", "d3"}, {"E1", "E2"}, {}, {}, {}, {"d4"}},
      {kCampus, {"c1"}, {}, {}, {"c1"}, {}, {}},
      {kDesktop, {"d1", "d2", "d3", "d4"}, {"E1", "E2"}, {"d1", "d2", "d3", "d4"}, {"c1"}, {}, {}},
      {kCampus, {"c1"}, {}, {"d1", "d2", "d3", "d4"}, {"c1"}, {}, {}},
      {"", {}, {}, {"d1", "d2", "d3", "d4"}, {"c1"}, {}, {}},
  };
  AddCorrect("d1", "N");
  AddCorrect("d2", "N");
  AddEssay("E1", "N");
  AddEssay("E2", "N");
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << "start " << ++number << " as '" << step.account.toStdString() << "'");
    StartAs(step.account);
    EXPECT_EQ(LocalRows(), step.localRows);
    EXPECT_EQ(LocalEssays(), step.localEssays);
    EXPECT_EQ(ServerRows(kDesktop), step.desktopRows);
    EXPECT_EQ(ServerRows(kCampus), step.campusRows);
    EXPECT_EQ(ServerEssays(kCampus), step.campusEssays);
    for (const QString& row : step.made) AddCorrect(row, "N");
  }
  EXPECT_EQ(ServerEssays(kDesktop), QStringList({"E1", "E2"}));
}

TEST_F(DatabaseOwnerTest, EditionsTakingTurnsNeverSendARowToTheWrongAccountNorLoseOne) {
  struct Step {
    QString account;                      // who starts
    QStringList desktopRows, campusRows;  // the server's rows after the start
    QStringList made;                     // rows the learner makes afterwards, not sent yet
  };
  const Step steps[] = {
      {"", {}, {}, {"n1"}},  // no account yet: the rows wait for the first login
      {kDesktop, {"n1"}, {}, {"a1", "a2"}},
      {kCampus, {"n1"}, {}, {"b1"}},
      {kDesktop, {"a1", "a2", "n1"}, {}, {"a3"}},
      {kCampus, {"a1", "a2", "n1"}, {"b1"}, {"b2"}},
      {kDesktop, {"a1", "a2", "a3", "n1"}, {"b1"}, {}},
      {kCampus, {"a1", "a2", "a3", "n1"}, {"b1", "b2"}, {}},
  };
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << "start " << ++number << " as '" << step.account.toStdString() << "'");
    StartAs(step.account);
    EXPECT_EQ(ServerRows(kDesktop), step.desktopRows);
    EXPECT_EQ(ServerRows(kCampus), step.campusRows);
    if (!step.account.isEmpty()) {
      EXPECT_EQ(DatabaseOwner(), step.account);
      EXPECT_EQ(LocalRows(), ServerRows(step.account)) << "the local copy is the account's own";
    }
    for (const QString& row : step.made) AddCorrect(row, "N");
  }
  // The desktop account's database waits, with nothing pending, beside the
  // campus one in use.
  const QString aside = JoinPath(scratch_.file("velmora"), SetAsideDatabaseName(kDesktop));
  EXPECT_EQ(CountPendingRecords(aside), 0);
}

// A swap cut short (the program ended between its steps) leaves a set-aside
// database beside a fresh, empty one that the next start unpacked. Whoever
// starts next, every row still reaches its own account.
TEST_F(DatabaseOwnerTest, SwapCutShortLosesNoRowAndSendsNoneAstray) {
  struct Case {
    const char* what;
    QString recordedOwner;  // DbOwner when the swap stopped
    bool campusCopy;        // the campus database still waits beside
    QStringList starts;
  };
  const Case cases[] = {
      {"stopped after the set-aside, owner starts", kDesktop, false, {kDesktop}},
      {"stopped after the set-aside, other starts", kDesktop, false, {kCampus, kDesktop}},
      {"stopped before the copy came back, it starts", kCampus, true, {kCampus, kDesktop}},
      {"stopped before the copy came back, owner starts", kCampus, true, {kDesktop, kCampus}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartServer();
    const QString folder = scratch_.file("velmora");
    for (const QString& name : QDir(folder).entryList({"Velmora*"}, QDir::Files))
      QFile::remove(JoinPath(folder, name));
    ASSERT_TRUE(CreateUserDatabase(App().env.UserDbConnectString));
    AddCorrect("desktop row", "N");
    ASSERT_TRUE(QFile::rename(App().env.UserDbConnectString,
                              JoinPath(folder, SetAsideDatabaseName(kDesktop))));
    if (c.campusCopy) {
      ASSERT_TRUE(CreateUserDatabase(App().env.UserDbConnectString));
      AddCorrect("campus row", "N");
      ASSERT_TRUE(QFile::rename(App().env.UserDbConnectString,
                                JoinPath(folder, SetAsideDatabaseName(kCampus))));
    }
    ASSERT_TRUE(CreateUserDatabase(App().env.UserDbConnectString));
    ReadWriteSetFile(App().env.SetupFilePath, "W", "DbOwner", c.recordedOwner);

    for (const QString& account : c.starts) StartAs(account);
    EXPECT_EQ(ServerRows(kDesktop), QStringList{"desktop row"});
    EXPECT_EQ(ServerRows(kCampus), c.campusCopy ? QStringList{"campus row"} : QStringList{});
  }
}

// A database of rows made before this program recorded owners belongs to
// the account its settings file names.
TEST_F(DatabaseOwnerTest, SettingsFileWithoutAnOwnerNamesTheDesktopAccount) {
  ReadWriteSetFile(App().env.SetupFilePath, "W", "Pno", kDesktop);
  AddCorrect("desktop row", "N");
  StartAs(kCampus);
  EXPECT_TRUE(ServerRows(kCampus).isEmpty());
  EXPECT_TRUE(LocalRows().isEmpty());
  StartAs(kDesktop);
  EXPECT_EQ(ServerRows(kDesktop), QStringList{"desktop row"});
}

}  // namespace
}  // namespace vm::test

namespace vm::test {
namespace {

// An update that brings a new database, accepted in either edition while the
// other edition's learner has rows the server has not confirmed in a
// database set aside: it waits, naming that learner, until that learner's
// own start has sent them. The new data folder then keeps each edition's
// learner apart (the old Pno, the owner of the database in use, the
// set-aside database), and the first download brings back the texts Big5
// cannot hold.
TEST_F(DatabaseOwnerTest, NewDatabaseUpdateCarriesEveryLearnerOver) {
  struct Case {
    const char* edition;
    QString current, other;
  };
  const Case cases[] = {
      {"accepted in the campus edition", kCampus, kDesktop},
      {"accepted in the desktop edition", kDesktop, kCampus},
  };
  ASSERT_TRUE(EnsurePrivateFolder(MakerFolder()));
  ASSERT_TRUE(WriteFileAtomic(UpdaterCopyPath(), "#!/bin/sh\n", 0700));
  const QString cafe = QString::fromUtf8("I visited a café.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    StartServer();
    QDir(DataFolder()).removeRecursively();
    ASSERT_TRUE(EnsurePrivateFolder(DataFolder()));
    ReadWriteSetFile(App().env.SetupFilePath, "W", "Pno", kDesktop);
    StartAs(c.other);
    AddCorrect("p1", "N");
    AddCorrect("p2", "N");
    StartAs(c.current);
    AddCorrect(cafe, "N");
    Run("NOMSG");

    QList<QStringList> started;
    const VersionCheckSeams seams = NewDatabaseUpdateSeams(started);
    prompts_ = SyncPrompts();
    prompts_.answers = {"YES"};
    EXPECT_EQ(RunVersionCheck("1.9903.201", seams), VersionCheckResult::GoOn);
    EXPECT_EQ(prompts_.shown, QStringList({"4", "48"}));
    EXPECT_EQ(prompts_.ScriptedPrompts::details.value(1), c.other);
    EXPECT_TRUE(started.isEmpty());

    StartAs(c.other);
    EXPECT_EQ(ServerRows(c.other), QStringList({"p1", "p2"}));
    StartAs(c.current);
    prompts_ = SyncPrompts();
    prompts_.answers = {"YES"};
    EXPECT_EQ(RunVersionCheck("1.9903.201", seams), VersionCheckResult::UpdaterStarted);
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files),
              QStringList({"setup.set", SetAsideDatabaseName(c.other)}));
    EXPECT_EQ(ReadWriteSetFile(App().env.SetupFilePath, "R", "Pno"), kDesktop);
    EXPECT_EQ(DatabaseOwner(), c.current);

    // The next starts, each edition as before.
    StartAs(c.current);
    EXPECT_EQ(LocalRows(), QStringList{cafe});
    StartAs(c.other);
    EXPECT_EQ(LocalRows(), QStringList({"p1", "p2"}));
    EXPECT_EQ(ServerRows(c.current), QStringList{cafe});
    EXPECT_EQ(ServerRows(c.other), QStringList({"p1", "p2"}));
  }
}

// A new-database update taken in the campus edition: the database before
// it is named by its real path, so a first start whose descriptors number
// differently still finds it; and it is kept for the campus learner, so a
// download of the desktop account first neither uses nor forgets it. The
// campus learner's first download then takes back the texts Big5 cannot
// hold.
TEST_F(DatabaseOwnerTest, DatabaseBeforeAnUpdateIsFoundByItsOwnerAfterAnyStart) {
  struct Case {
    const char* name;
    bool otherDescriptors;
    bool desktopDownloadsFirst;
    bool earlierProgram = false;  // the update written by one that named a descriptor
  };
  const Case cases[] = {
      {"first start with other descriptor numbers", true, false},
      {"desktop account downloads first", false, true},
      {"update taken by an earlier program", true, true, true},
  };
  const QString base = scratch_.path();
  const QString cafe = QString::fromUtf8("I visited a café.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartServer();
    // The base folder as the program reaches it: by a held descriptor.
    QDir(JoinPath(base, "velmora")).removeRecursively();
    ASSERT_TRUE(PrepareLearnerFolders(HoldFolder(base), {.engineFolder = false}));
    ASSERT_TRUE(App().env.BaseFolder.startsWith("/proc/self/fd/"));
    ASSERT_TRUE(EnsurePrivateFolder(MakerFolder()));
    ASSERT_TRUE(WriteFileAtomic(UpdaterCopyPath(), "#!/bin/sh\n", 0700));
    ReadWriteSetFile(App().env.SetupFilePath, "W", "Pno", kDesktop);
    StartAs(kDesktop);
    AddCorrect("d1", "N");
    Run("NOMSG");
    StartAs(kCampus);
    AddCorrect(cafe, "N");
    Run("NOMSG");

    QList<QStringList> started;
    const VersionCheckSeams seams = NewDatabaseUpdateSeams(started);
    prompts_ = SyncPrompts();
    prompts_.answers = {"YES"};
    EXPECT_EQ(RunVersionCheck("1.9903.201", seams), VersionCheckResult::UpdaterStarted);

    if (c.earlierProgram) {
      const QString setup = App().env.SetupFilePath;
      const QString key = "DbBeforeUpdate." + kCampus;
      const QString real = ReadWriteSetFile(setup, "R", key);
      ASSERT_TRUE(real.startsWith(base + "/velmora.")) << real.toStdString();
      ReadWriteSetFile(setup, "W", key, QString());
      ReadWriteSetFile(setup, "W", "DbBeforeUpdate", "/proc/self/fd/6" + real.mid(base.size()));
    }
    if (c.otherDescriptors) {
      // The next start holds the base folder by another descriptor.
      ASSERT_TRUE(
          PrepareLearnerFolders(HoldFolder(base), {.database = false, .engineFolder = false}));
      App().env.UserDbConnectString = JoinPath(DataFolder(), "Velmora.mdb");
    }
    if (c.desktopDownloadsFirst) {
      // The desktop learner's database is fresh too: its start downloads.
      ASSERT_TRUE(QFile::remove(JoinPath(DataFolder(), SetAsideDatabaseName(kDesktop))));
      StartAs(kDesktop);
      EXPECT_EQ(LocalRows(), QStringList{"d1"});
    }
    StartAs(kCampus);
    EXPECT_EQ(LocalRows(), QStringList{cafe});
    EXPECT_EQ(ServerRows(kCampus), QStringList{cafe});
  }
  ASSERT_TRUE(PrepareLearnerFolders(base, {.engineFolder = false}));
}

}  // namespace
}  // namespace vm::test
