#include <sys/stat.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/Cp950.h"
#include "platform/Database.h"
#include "standins/server/LocalServer.h"
#include "startup/DatabaseOwner.h"
#include "startup/InstallUpkeep.h"
#include "startup/SettingsFile.h"
#include "startup/SingleInstance.h"
#include "startup/StartupSequence.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/ForeignListener.h"

namespace vm {
namespace {

const QString kLocal = QStringLiteral("1.9903.201");
const QString kUpdateHost = QStringLiteral("updates.example/vlm");

// A base folder state the start meets, and what it makes of it (see
// FolderStatesDecideWhatIsUsedSetAsideAndTold).
struct FolderCase {
  const char* what;
  mode_t parentMode;  // of the folder TMP lies in
  std::function<void(const QString& tmp)> plant;
  bool tmpUsed;
  bool dataSetAside;
  QString message;  // the folder message shown, if any
};

std::function<void(const QString&)> OwnDataFolder(mode_t mode) {
  return [mode](const QString& tmp) {
    test::WriteFile(tmp + "/velmora/setup.set", "Pno=20\r\n");
    ::chmod(QFile::encodeName(tmp + "/velmora").constData(), mode);
  };
}

// A local server that debug.ini names for both editions; the windows and the
// process start are recorded instead of shown or run.
class StartupSequenceTest : public test::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    ASSERT_TRUE(server_.Start(0));
    SetVersions(kLocal, kLocal);
    // Every root of both editions is the test's server: what else listens at
    // the build's address (another user's run, say) plays no part.
    QStringList ini{"VLM_UpdaterUrlRoot=" + kUpdateHost, "WebEngine=true"};
    for (const char* edition : {"VLM", "VLQ"})
      for (const char* root : {"ServerUrlRoot", "WebEnginePublisherRoot", "WebEngineFileServerRoot",
                               "ACServerRoot"})
        ini << QStringLiteral("%1_%2=%3").arg(edition, root, server_.Root());
    WriteDebugIni(ini);
    InstallUpdater("2.0.0.1");
  }
  void TearDown() override {
    server_.Stop();
    StartupFixture::TearDown();
  }

  // Starts once per case and checks the folder used, set aside and told.
  void ExpectFolderStates(std::span<const FolderCase> cases);

  void SetVersions(const QString& vlm, const QString& big) {
    server_.SetVersion("vlm", vlm);
    server_.SetVersion("big", big);
  }

  StartupSeams Seams() {
    StartupSeams seams;
    seams.isStandardDpi = [this] { return standardDpi_; };
    seams.showDpiWarning = [this] { calls_ << "dpi warning"; };
    seams.openDeveloperWindow = [this] { calls_ << "developer window"; };
    seams.showNews = [this](const QString& address) { calls_ << "news " + address; };
    if (campusLogin_) seams.showCampusLogin = campusLogin_;
    seams.uploadPendingRecords = [this] {
      calls_ << "upload";
      if (uploadWorks_) markEverythingSent();
    };
    seams.startProgram = [this](const QString& program, const QStringList& arguments) {
      started_ << (QStringList{program} + arguments);
      return startWorks_ ? std::optional<qint64>(4242) : std::nullopt;
    };
    seams.showMainBar = [this] { calls_ << "main bar"; };
    seams.showSplash = [this] { calls_ << "splash"; };
    seams.localVersion = kLocal;
    return seams;
  }

  // One start of the program; the instance lock ends with the sequence.
  StartupOutcome Start(const QStringList& arguments = {}) {
    calls_.clear();
    started_.clear();
    prompts_.shown.clear();
    prompts_.details.clear();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    return StartupSequence(Seams()).Run(arguments);
  }

  QString Data(const QString& name) const { return BaseFile("velmora/" + name); }

  // The campus login of the next campus starts succeeds as `account`.
  void LogInToCampusAs(const QString& account) {
    campusLogin_ = [account] {
      QTimer::singleShot(0, [account] {
        App().account.UserPno = account;
        App().account.CloudLoginOk = true;
        App().wait.CloudLoginDone = true;
      });
    };
  }

  void AddPendingRows() {
    auto db = Database::Open(Data("Velmora.mdb"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("INSERT INTO oksentence VALUES (?,?,?,?,?,?,?,?)",
                         {"1", "N", "I am here.", "2024-05-03", "N", "0", "0", "N"}));
    ASSERT_TRUE(db->Exec("INSERT INTO errsentence VALUES (?,?,?,?,?,?,?,?)",
                         {"2", "I *is* here.", "A1", "2024-05-03", "D", "0", "0", "N"}));
  }
  void markEverythingSent() {
    auto db = Database::Open(Data("Velmora.mdb"));
    db->Exec("UPDATE oksentence SET upload='Y'");
    db->Exec("DELETE FROM errsentence WHERE upload='D'");
  }
  qint64 RowsOf(const QString& database) {
    auto db = Database::Open(database);
    if (!db) return -1;
    return db
        ->FirstField(
            "SELECT (SELECT count(*) FROM oksentence) + "
            "(SELECT count(*) FROM errsentence)")
        .toLongLong();
  }
  QStringList BaseFolderEntries() const {
    return QDir(scratch_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QStringList UpdaterCall(const QString& mode, const QString& host = kUpdateHost) const {
    return {UpdaterCopyPath(), mode, host};
  }

  standin::LocalServer server_;
  QStringList calls_;
  QList<QStringList> started_;
  std::function<void()> campusLogin_;
  bool standardDpi_ = true;
  bool uploadWorks_ = true;
  bool startWorks_ = true;
};

TEST_F(StartupSequenceTest, FirstStartUnpacksTheDataAndPreparesEveryFile) {
  const QString news = server_.Root() + "news/today.htm";
  server_.SetNewsAddress(news);

  ASSERT_EQ(Start(), StartupOutcome::Running);

  EXPECT_EQ(calls_, (QStringList{"news " + news, "main bar", "splash"}));
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_EQ(server_.ReceivedCount("p_getversion.asp"), 2);
  EXPECT_EQ(RowsOf(Data("Velmora.mdb")), 0);
  EXPECT_EQ(test::ReadFile(Data("dbver.set")), "20140302-2047\r\n");
  EXPECT_TRUE(Database::Open(BaseFile("Lexomir/data/err4list.mdb")));
  for (const char* folder : {"velmora", "Lexomir", "Orvanta"}) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(BaseFile(folder)).constData(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(test::ReadFile(BaseFile("Orvanta/setup.txt")), ToCp950(program_.path()) + "\r\n");
  EXPECT_TRUE(IsOwnedAndPrivate(UpdaterCopyPath()));
  EXPECT_EQ(test::ReadFile(BaseFile("Lexomir/registry.set")),
            "**settings for Lexomir=\r\ncol_suggestion=0\r\ncollocationListHtm=\r\nerrcode=0\r\n"
            "findMistake=0\r\nqcode=0\r\nsentence=0\r\nhtm4chk=\r\nsynChk=0\r\ncoursePath=\r\n");
  const QString setup = FromCp950(test::ReadFile(Data("setup.set")));
  for (const char* line : {"Pno=\r\n", "FontSize=MIDDLE\r\n", "transformValue=240\r\n",
                           "feedbackErrData=0\r\n", "eduBackground=\r\n"})
    EXPECT_TRUE(setup.contains(line)) << line;
}

TEST_F(StartupSequenceTest, EngineExchangeFileIsResetAtEveryStart) {
  ASSERT_EQ(Start(), StartupOutcome::Running);
  const QByteArray fresh = test::ReadFile(BaseFile("Lexomir/registry.set"));
  test::WriteFile(BaseFile("Lexomir/registry.set"), "sentence=I go.\r\nsynChk=7\r\nextra=1\r\n");
  ASSERT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(test::ReadFile(BaseFile("Lexomir/registry.set")), fresh);
}

TEST_F(StartupSequenceTest, WrongMarkerKeepsTheOldDatabaseAndUnpacksAFreshOne) {
  ASSERT_EQ(Start(), StartupOutcome::Running);
  AddPendingRows();
  test::WriteFile(Data("dbver.set"), "20100101-0000\r\n");

  ASSERT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(RowsOf(Data("Velmora.mdb.old")), 2);
  EXPECT_EQ(RowsOf(Data("Velmora.mdb")), 0);
  EXPECT_EQ(test::ReadFile(Data("dbver.set")), "20140302-2047\r\n");
  EXPECT_EQ(ReadWriteSetFile(Data("setup.set"), "R", "NeedSync"), "Y");
}

TEST_F(StartupSequenceTest, SecondInstanceEndsAtOnceAndWritesNothing) {
  SingleInstance first;
  ASSERT_TRUE(first.Acquire(scratch_.path()));
  const QStringList before = BaseFolderEntries();

  EXPECT_EQ(Start(), StartupOutcome::SecondInstance);
  EXPECT_EQ(BaseFolderEntries(), before);
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_EQ(server_.ReceivedCount(), 0);
}

// The same user starting again with another TMP is a second instance too.
TEST_F(StartupSequenceTest, SecondInstanceOfTheSameUserWithAnotherBaseFolderEnds) {
  QTemporaryDir otherBase;
  SingleInstance first;
  ASSERT_TRUE(first.Acquire(otherBase.path()));
  const QStringList before = BaseFolderEntries();

  EXPECT_EQ(Start(), StartupOutcome::SecondInstance);
  EXPECT_EQ(BaseFolderEntries(), before);
}

TEST_F(StartupSequenceTest, WithoutARuntimeFolderTheUserLockIsInTheConfigFolder) {
  test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
  test::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(BaseFile("config")));
  QTemporaryDir otherBase;
  SingleInstance first;
  ASSERT_TRUE(first.Acquire(otherBase.path()));
  EXPECT_TRUE(QFileInfo::exists(BaseFile("config/velmora/velmora-user.lock")));
  EXPECT_EQ(Start(), StartupOutcome::SecondInstance);
}

// The per-user lock is taken in the configuration folder at every start, and
// in the runtime folder too when that is private: two starts of the same user
// meet in the configuration folder whichever of them had a runtime folder.
TEST_F(StartupSequenceTest, TwoStartsOfTheSameUserMeetWhateverRuntimeFolderEachHas) {
  test::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(BaseFile("config")));
  QTemporaryDir runtime;  // made private to the user
  const QByteArray runtimePath = QFile::encodeName(runtime.path());
  struct Case {
    bool firstHasRuntime, secondHasRuntime;
  };
  for (const Case c :
       {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.firstHasRuntime) + " " + std::to_string(c.secondHasRuntime));
    QTemporaryDir firstBase, secondBase;
    auto first = std::make_unique<SingleInstance>();
    {
      test::ScopedEnv env("XDG_RUNTIME_DIR", c.firstHasRuntime ? runtimePath : QByteArray());
      ASSERT_TRUE(first->Acquire(firstBase.path()));
    }
    test::ScopedEnv env("XDG_RUNTIME_DIR", c.secondHasRuntime ? runtimePath : QByteArray());
    SingleInstance second;
    EXPECT_FALSE(second.Acquire(secondBase.path()));
    EXPECT_FALSE(second.IsHeld());
    // Once the first has ended the second runs.
    first.reset();
    EXPECT_TRUE(second.Acquire(secondBase.path()));
  }
}

// TMP is resolved once: a link re-pointed after the start moves nothing the
// program writes.
TEST_F(StartupSequenceTest, TmpLinkRepointedAfterTheStartChangesNoPath) {
  QTemporaryDir links;
  const QString first = BaseFile("first"), second = BaseFile("second");
  QDir().mkpath(first);
  QDir().mkpath(second);
  const QString link = links.filePath("tmp");
  ASSERT_TRUE(QFile::link(first, link));
  test::ScopedEnv tmp("TMP", QFile::encodeName(link));
  ASSERT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(App().env.BaseFolderShown, first);

  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(second, link));
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
  auto db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->Exec("INSERT INTO oksentence VALUES (?,?,?,?,?,?,?,?)",
                       {"9", "N", "Mine.", "2024-05-03", "N", "0", "0", "N"}));
  EXPECT_EQ(RowsOf(first + "/velmora/Velmora.mdb"), 1);
  EXPECT_EQ(ReadWriteSetFile(first + "/velmora/setup.set", "R", "NeedSync"), "Y");
  EXPECT_EQ(QDir(second).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// The base folder is opened once at the start: when it is renamed later and
// another folder put in its place, everything still goes into the learner's
// own folder and nothing into the one swapped in.
TEST_F(StartupSequenceTest, BaseFolderSwappedAfterTheStartReceivesNothing) {
  const QString parent = BaseFile("parent");
  const QString base = parent + "/base", moved = parent + "/moved";
  ASSERT_TRUE(QDir().mkpath(base));
  ::chmod(QFile::encodeName(base).constData(), 0700);
  test::ScopedEnv tmp("TMP", QFile::encodeName(base));
  ASSERT_EQ(Start(), StartupOutcome::Running);

  ASSERT_EQ(::rename(QFile::encodeName(base).constData(), QFile::encodeName(moved).constData()), 0);
  ASSERT_TRUE(QDir().mkpath(base + "/velmora"));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(base).constData(), 65534, 65534), 0);
  }
  ::chmod(QFile::encodeName(base).constData(), 0777);
  ::chmod(QFile::encodeName(base + "/velmora").constData(), 0777);

  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
  auto db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->Exec("INSERT INTO oksentence VALUES (?,?,?,?,?,?,?,?)",
                       {"9", "N", "My secret diary sentence.", "2024-05-03", "N", "0", "0", "N"}));
  EXPECT_EQ(RowsOf(moved + "/velmora/Velmora.mdb"), 1);
  EXPECT_EQ(ReadWriteSetFile(moved + "/velmora/setup.set", "R", "NeedSync"), "Y");
  EXPECT_EQ(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"velmora"});
  EXPECT_EQ(
      QDir(base + "/velmora").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
      QStringList{});
}

// What the start makes of the folders it finds: which base folder is used,
// what is set aside, and what the learner is told (message and the folders
// named under it). A folder of the learner only too open is closed and kept.
void StartupSequenceTest::ExpectFolderStates(std::span<const FolderCase> cases) {
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir place;
    const QString parent = place.filePath("parent"), tmp = parent + "/tmp";
    const QString share = place.filePath("share");
    ASSERT_TRUE(QDir().mkpath(tmp));
    ::chmod(QFile::encodeName(tmp).constData(), 0700);
    ::chmod(QFile::encodeName(parent).constData(), c.parentMode);
    c.plant(tmp);
    test::ScopedEnv tmpVariable("TMP", QFile::encodeName(tmp));
    test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(share));

    ASSERT_EQ(Start(), StartupOutcome::Running);
    const QString used = c.tmpUsed ? tmp : share;
    EXPECT_EQ(App().env.BaseFolderShown, used);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(used + "/velmora").constData(), &st), 0);
    EXPECT_EQ(st.st_mode, S_IFDIR | 0700);
    if (c.tmpUsed) {
      ASSERT_EQ(::lstat(QFile::encodeName(tmp).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 022, 0u);
    }
    EXPECT_EQ(QFileInfo::exists(tmp + "/velmora.untrusted1") ||
                  QFileInfo(tmp + "/velmora.untrusted1").isSymLink(),
              c.dataSetAside);
    if (QString(c.what).startsWith("own data"))
      EXPECT_EQ(ReadWriteSetFile(tmp + "/velmora/setup.set", "R", "Pno"), "20");

    QStringList told;
    for (int i = 0; i < prompts_.shown.size(); ++i)
      if (prompts_.shown[i].startsWith("600"))
        told << prompts_.shown[i] + " " + prompts_.details[i];
    if (c.message.isEmpty()) {
      EXPECT_EQ(told, QStringList{});
    } else if (c.message == "6001") {
      EXPECT_EQ(told, QStringList{"6001 " + tmp + "/velmora → " + tmp + "/velmora.untrusted1"});
    } else {
      EXPECT_EQ(told, QStringList{"6002 " + tmp + "：上層資料夾 " + parent +
                                  " 其他使用者可以寫入\r\n→ " + share + "/velmora"});
    }
    QDir(place.path()).removeRecursively();  // the sticky and foreign folders included
  }
}

TEST_F(StartupSequenceTest, FolderStatesDecideWhatIsUsedSetAsideAndTold) {
  QTemporaryDir elsewhere;
  const FolderCase cases[] = {
      {"own data folder 0770", 0700, OwnDataFolder(0770), true, false, ""},
      {"own data folder 0755", 0700, OwnDataFolder(0755), true, false, ""},
      {"a link as data folder", 0700,
       [&](const QString& tmp) { QFile::link(elsewhere.path(), tmp + "/velmora"); }, true, true,
       "6001"},
      {"a file as data folder", 0700,
       [](const QString& tmp) { test::WriteFile(tmp + "/velmora", "x"); }, true, true, "6001"},
      {"TMP of the learner, 0777", 0700,
       [](const QString& tmp) { ::chmod(QFile::encodeName(tmp).constData(), 0777); }, true, false,
       ""},
      {"TMP in a writable, not sticky folder", 0777, [](const QString&) {}, false, false, "6002"},
      {"TMP in a sticky folder", 01777, [](const QString&) {}, true, false, ""},
  };
  ExpectFolderStates(cases);
}

TEST_F(StartupSequenceTest, DataFolderOfAnotherUserIsSetAsideAndTold) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  const FolderCase cases[] = {
      {"another user's data folder", 0700,
       [](const QString& tmp) {
         OwnDataFolder(0700)(tmp);
         ASSERT_EQ(::chown(QFile::encodeName(tmp + "/velmora").constData(), 65534, 65534), 0);
       },
       true, true, "6001"},
  };
  ExpectFolderStates(cases);
}

// While the learner's folders were open, another user (uid 65534) replaced
// and added entries: their settings, their campus server, their database
// hard-linked into their own folder, a lock naming another host, a folder.
// The start sets every one of them aside before reading it, uses none of
// their values, writes nothing into their files, and tells the learner once,
// in a message and in debug.log. The learner's own files stay as they are.
TEST_F(StartupSequenceTest, WhatAnotherUserPlantedInAnOpenDataFolderIsSetAsideUnread) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant files as another user";
  ASSERT_EQ(Start(), StartupOutcome::Running);
  const QByteArray ownMarker = test::ReadFile(Data("dbver.set"));
  for (const QString& folder : {scratch_.path(), BaseFile("velmora")})
    ::chmod(QFile::encodeName(folder).constData(), 0777);

  QTemporaryDir theirs;
  auto giveAway = [](const QString& path) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
  };
  auto plantFile = [&](const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    test::WriteFile(path, bytes);
    giveAway(path);
  };
  const QString theirDb = theirs.filePath("their.mdb");
  {
    ASSERT_TRUE(CreateDatabaseFromSchema(theirDb, VELMORA_SCHEMA_DIR "/Velmora.sql"));
    auto db = Database::Open(theirDb);
    ASSERT_TRUE(db->Exec("INSERT INTO oksentence VALUES (?,?,?,?,?,?,?,?)",
                         {"7", "N", "Their row.", "2024-05-03", "N", "0", "0", "N"}));
  }
  ::chmod(QFile::encodeName(theirDb).constData(), 0666);
  giveAway(theirDb);
  const QByteArray theirDbBytes = test::ReadFile(theirDb);

  struct Planted {
    QString path;
    std::function<void(const QString&)> plant;
  };
  const Planted planted[] = {
      {BaseFile("velmora.lock"),
       [&](const QString& path) { plantFile(path, "4242\nvelmora\nfar-away-host\n"); }},
      {Data("setup.set"),
       [&](const QString& path) { plantFile(path, "Pno=99999999\r\nDbOwner=99999999\r\n"); }},
      {Data("vlqcert.set"),
       [&](const QString& path) { plantFile(path, "127.0.0.1:1\r\nthem\r\n\r\n"); }},
      {Data("Velmora.mdb"),
       [&](const QString& path) {
         QFile::remove(path);
         ASSERT_EQ(
             ::link(QFile::encodeName(theirDb).constData(), QFile::encodeName(path).constData()),
             0);
       }},
      {Data("giz"),
       [&](const QString& path) {
         ASSERT_TRUE(QDir().mkpath(path));
         plantFile(path + "/Velmora.mdb", "theirs");
         giveAway(path);
       }},
  };
  for (const Planted& entry : planted) entry.plant(entry.path);

  ASSERT_EQ(Start(), StartupOutcome::Running);
  QStringList setAside;
  for (const Planted& entry : planted) {
    SCOPED_TRACE(entry.path.toStdString());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(entry.path + ".untrusted1").constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    // Whatever stands at the name now is the learner's own.
    if (::lstat(QFile::encodeName(entry.path).constData(), &st) == 0) {
      EXPECT_EQ(st.st_uid, 0u);
      EXPECT_TRUE(S_ISDIR(st.st_mode) || st.st_nlink == 1);
    }
    setAside << entry.path + " → " + entry.path + ".untrusted1";
  }
  EXPECT_NE(App().account.UserPno, "99999999");
  EXPECT_NE(ReadWriteSetFile(Data("setup.set"), "R", "DbOwner"), "99999999");
  EXPECT_EQ(RowsOf(Data("Velmora.mdb")), 0);
  AddPendingRows();
  EXPECT_EQ(test::ReadFile(theirDb), theirDbBytes);
  EXPECT_EQ(test::ReadFile(Data("dbver.set")), ownMarker);

  QStringList told;
  for (int i = 0; i < prompts_.shown.size(); ++i)
    if (prompts_.shown[i].startsWith("600")) told << prompts_.shown[i];
  EXPECT_EQ(told, QStringList{"6004"});
  QStringList lines = prompts_.details.value(prompts_.shown.indexOf("6004")).split("\r\n");
  lines.sort();
  setAside.sort();
  EXPECT_EQ(lines, setAside);
  const QString log = FromCp950(test::ReadFile(Data("debug.log")));
  for (const QString& line : setAside) EXPECT_TRUE(log.contains(line)) << line.toStdString();
}

// A database with a second name (kept by someone elsewhere, here in a folder
// an earlier start already closed) is never opened: it is set aside, the
// learner told, and a fresh database takes its place.
TEST_F(StartupSequenceTest, ADatabaseWithASecondNameIsSetAsideAndMadeAfresh) {
  ASSERT_EQ(Start(), StartupOutcome::Running);
  AddPendingRows();
  QTemporaryDir elsewhere;
  const QString second = elsewhere.filePath("copy.mdb");
  ASSERT_EQ(::link(QFile::encodeName(Data("Velmora.mdb")).constData(),
                   QFile::encodeName(second).constData()),
            0);
  const QByteArray secondBytes = test::ReadFile(second);

  ASSERT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(RowsOf(Data("Velmora.mdb")), 0);
  AddPendingRows();
  EXPECT_EQ(test::ReadFile(second), secondBytes);
  EXPECT_EQ(prompts_.shown, QStringList{"6004"});
  EXPECT_EQ(prompts_.details,
            QStringList{Data("Velmora.mdb") + " → " + Data("Velmora.mdb.untrusted1")});
}

// A lock of the learner that the program cannot take, and that no program of
// theirs on this machine holds, ends the start with a message that says why
// (here: a lock naming another computer), never silently.
TEST_F(StartupSequenceTest, ALockThatCannotBeTakenSaysWhy) {
  test::WriteFile(BaseFile("velmora.lock"), "4242\nvelmora\nfar-away-host\n");

  const StartupOutcome outcome = Start();
  EXPECT_EQ(outcome, StartupOutcome::LockNotTaken);
  EXPECT_EQ(StartupExitCode(outcome), 1);
  EXPECT_EQ(prompts_.shown, QStringList{"6005"});
  EXPECT_TRUE(prompts_.details.value(0).startsWith(BaseFile("velmora.lock")));
  EXPECT_TRUE(prompts_.details.value(0).contains("far-away-host"));
  EXPECT_TRUE(calls_.isEmpty());
}

// A TMP passed over is told once: later starts with the same reason say
// nothing, and a new reason is told again.
TEST_F(StartupSequenceTest, TmpPassedOverIsToldOncePerReason) {
  QTemporaryDir place;
  const QString parent = place.filePath("parent"), tmp = parent + "/tmp";
  const QString share = place.filePath("share");
  ASSERT_TRUE(QDir().mkpath(tmp));
  auto setModes = [&](mode_t parentMode, mode_t tmpMode) {
    ::chmod(QFile::encodeName(parent).constData(), parentMode);
    ::chmod(QFile::encodeName(tmp).constData(), tmpMode);
  };
  test::ScopedEnv tmpVariable("TMP", QFile::encodeName(tmp));
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(share));
  const QString parentOpen = tmp + "：上層資料夾 " + parent + " 其他使用者可以寫入";
  const QString tmpShared = tmp + "：其他使用者可以寫入";
  const struct {
    const char* what;
    mode_t parentMode, tmpMode;
    QString told;  // the reason told, if any
  } starts[] = {
      {"first start", 0777, 0700, parentOpen},
      {"next start, same reason", 0777, 0700, ""},
      {"the reason changes", 0755, 01777, tmpShared},
      {"next start, same new reason", 0755, 01777, ""},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    setModes(start.parentMode, start.tmpMode);
    ASSERT_EQ(Start(), StartupOutcome::Running);
    EXPECT_EQ(App().env.BaseFolderShown, share);
    QStringList told;
    for (int i = 0; i < prompts_.shown.size(); ++i)
      if (prompts_.shown[i] == "6002") told << prompts_.details[i];
    EXPECT_EQ(told, start.told.isEmpty() ? QStringList{}
                                         : QStringList{start.told + "\r\n→ " + share + "/velmora"});
  }
}

// With no folder only the learner can change, the program does not start: it
// says which folders it tried and why, and ends with a failure status.
TEST_F(StartupSequenceTest, NoPrivateFolderRefusesTheStartWithMessage6003) {
  QTemporaryDir place;
  const QString shared = place.filePath("shared"), open = place.filePath("open");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_TRUE(QDir().mkpath(open + "/share"));
  ::chmod(QFile::encodeName(shared).constData(), 01777);
  ::chmod(QFile::encodeName(open).constData(), 0777);
  test::ScopedEnv tmp("TMP", QFile::encodeName(shared));
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(open + "/share"));

  const StartupOutcome outcome = Start();
  EXPECT_EQ(outcome, StartupOutcome::NoPrivateFolder);
  EXPECT_EQ(StartupExitCode(outcome), 1);
  EXPECT_EQ(StartupExitCode(StartupOutcome::SecondInstance), 0);
  EXPECT_EQ(prompts_.shown, QStringList{"6003"});
  EXPECT_EQ(prompts_.details, QStringList{shared + "：其他使用者可以寫入\r\n" + open +
                                          "/share：上層資料夾 " + open + " 其他使用者可以寫入"});
  EXPECT_EQ(calls_, QStringList{});
}

TEST_F(StartupSequenceTest, ScreenNotAt96DpiEndsAfterTheWarning) {
  standardDpi_ = false;
  EXPECT_EQ(Start(), StartupOutcome::NonStandardDpi);
  EXPECT_EQ(calls_, QStringList{"dpi warning"});
  EXPECT_FALSE(QFileInfo::exists(BaseFile("velmora")));
  EXPECT_EQ(server_.ReceivedCount(), 0);
}

TEST_F(StartupSequenceTest, UnknownEditionHasNoServerAndRunsOnAfterMessage1) {
  EXPECT_EQ(Start({"abc"}), StartupOutcome::Running);
  EXPECT_EQ(App().env.EditionCode, "ABC");
  EXPECT_EQ(prompts_.shown, QStringList{"1"});
  EXPECT_EQ(server_.ReceivedCount(), 0);
  EXPECT_EQ(calls_, (QStringList{"main bar", "splash"}));
}

// The version check: the server's "vlm" and "big" versions against the local
// 1.9903.201, the learner's answers, and what follows.
TEST_F(StartupSequenceTest, VersionCheckFollowsTheServersVersions) {
  struct Case {
    const char* what;
    QString vlm, big;
    QStringList answers;
    bool updaterInstalled;
    int versionRequests;  // a failed "vlm" answer is not followed by "big"
    QStringList messages;
    StartupOutcome outcome;
    const char* updaterMode;  // the mode word the updater got; nullptr: not started
  };
  const char* none = nullptr;
  const char* reinstall = "vlm_reinstaller";
  const char* update = "vlm_updater";
  const auto runs = StartupOutcome::Running;
  const Case cases[] = {
      {"equal versions", kLocal, kLocal, {}, true, 2, {}, runs, none},
      {"local sorts after", "1.10.0", "1.0", {}, true, 2, {}, runs, none},
      {"vlm is an error page", "<html>500</html>", kLocal, {}, true, 1, {"1"}, runs, none},
      {"vlm is empty", "", kLocal, {}, true, 1, {"1"}, runs, none},
      {"big is a refusal word", kLocal, "ERR_DB", {}, true, 2, {"1"}, runs, none},
      {"big begins with a letter", kLocal, "Z1", {}, true, 2, {"1"}, runs, none},
      // Blanks and line ends around a version are no part of it.
      {"equal, ending in CR LF", kLocal + "\r\n", kLocal + "\r\n", {}, true, 2, {}, runs, none},
      {"equal, ending in LF", kLocal + "\n", kLocal + "\n", {}, true, 2, {}, runs, none},
      {"equal, blanks before and after",
       " " + kLocal,
       "\t" + kLocal + " \r\n",
       {},
       true,
       2,
       {},
       runs,
       none},
      {"vlm newer, ending in CR LF", "1.9904.1\r\n", kLocal, {"NO"}, true, 2, {"4"}, runs, none},
      {"vlm with a line inside", "1.9904\r\n1", kLocal, {}, true, 1, {"1"}, runs, none},
      {"big newer, refused",
       kLocal,
       "1.9904.0",
       {"NO"},
       true,
       2,
       {"47", "471"},
       StartupOutcome::ReinstallRefused,
       none},
      {"big newer, accepted",
       "1.9999.9",
       "1.9904.0",
       {"YES"},
       true,
       2,
       {"47"},
       StartupOutcome::UpdaterStarted,
       reinstall},
      {"big newer, no updater", kLocal, "1.9904.0", {"YES"}, false, 2, {"47", "5"}, runs, none},
      {"vlm newer, accepted",
       "1.9904.1",
       kLocal,
       {"YES"},
       true,
       2,
       {"4"},
       StartupOutcome::UpdaterStarted,
       update},
      {"vlm newer, refused", "1.9904.1", kLocal, {"NO"}, true, 2, {"4"}, runs, none},
      {"vlm newer, no updater", "1.9904.1", kLocal, {"YES"}, false, 2, {"4", "5"}, runs, none},
      {"kind 9, accepted",
       "1.9990.1",
       kLocal,
       {"YES"},
       true,
       2,
       {"47"},
       StartupOutcome::UpdaterStarted,
       reinstall},
      {"kind 9, refused", "1.9990.1", kLocal, {"NO"}, true, 2, {"47"}, runs, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(BaseFile("Orvanta")).removeRecursively();
    if (c.updaterInstalled)
      InstallUpdater("2.0.0.1");
    else
      QFile::remove(ProgramFile("updater"));
    SetVersions(c.vlm, c.big);
    server_.ClearReceived();
    prompts_.answers = c.answers;

    EXPECT_EQ(Start(), c.outcome);
    EXPECT_EQ(prompts_.shown, c.messages);
    EXPECT_EQ(started_, c.updaterMode ? QList<QStringList>{UpdaterCall(c.updaterMode)}
                                      : QList<QStringList>{});
    EXPECT_EQ(calls_.contains("main bar"), c.outcome == runs);
    EXPECT_EQ(server_.ReceivedCount("p_getversion.asp"), c.versionRequests);
  }
}

TEST_F(StartupSequenceTest, UnreachableServerShowsMessage1AndAsksNothing) {
  server_.SetServerOnline(false);
  EXPECT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(prompts_.shown, QStringList{"1"});
  EXPECT_EQ(server_.ReceivedCount("p_getversion.asp"), 0);
}

// debug.ini names a loopback port where another user's program listens, for
// every root: nothing is sent there, the start goes on offline and says why
// once, naming the address and whose program it is.
TEST_F(StartupSequenceTest, ServerOfAnotherUserIsSentNothingAndTheStartIsOffline) {
  test::ForeignListener other;
  if (!other.Started()) GTEST_SKIP() << "a listener of another user needs root to be that user";
  QStringList ini{"WebEngine=true", "VLM_UpdaterUrlRoot=127.0.0.1:" + QString::number(other.Port())};
  for (const char* root : {"ServerUrlRoot", "WebEnginePublisherRoot", "WebEngineFileServerRoot",
                           "ACServerRoot", "WebSiteRoot"})
    ini << QStringLiteral("VLM_%1=%2").arg(root, other.Root());
  WriteDebugIni(ini);
  EXPECT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(prompts_.shown, QStringList{"1002"});
  EXPECT_EQ(prompts_.details.value(prompts_.shown.indexOf("1002")),
            other.Root() + "：使用者 nobody 的程式");
  EXPECT_TRUE(started_.isEmpty());
  const test::ForeignListener::Got got = other.Stop();
  EXPECT_EQ(got.connections, 0);
  EXPECT_EQ(got.bytes, 0);
}

TEST_F(StartupSequenceTest, UpdaterThatDoesNotStartShowsMessage5AndRunsOn) {
  startWorks_ = false;
  SetVersions("1.9904.1", kLocal);
  prompts_.answers = {"YES"};
  EXPECT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(prompts_.shown, (QStringList{"4", "5"}));
}

// An update the updater could not install is not offered again without a
// word: the offer says why the last one failed.
TEST_F(StartupSequenceTest, OfferAfterAFailedInstallSaysWhyItFailed) {
  ASSERT_EQ(Start(), StartupOutcome::Running);
  ASSERT_TRUE(WriteFileAtomic(BaseFile("Orvanta/update.failed"),
                              QString("磁碟空間不足, 無法完成更新\n").toUtf8()));
  SetVersions("1.9904.1", kLocal);
  prompts_.answers = {"NO"};
  EXPECT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(prompts_.shown, QStringList{"4"});
  EXPECT_EQ(prompts_.details, QStringList{"上次的更新沒有完成: 磁碟空間不足, 無法完成更新"});
}

// The updater copy others could have changed is never started: its folder is
// moved aside at the next start and a fresh private copy is made and started.
TEST_F(StartupSequenceTest, UpdaterCopyThatOthersCanChangeIsNeverStarted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(Start(), StartupOutcome::Running);
  // Between two starts the maker's folder became another user's.
  test::WriteFile(BaseFile("Orvanta/updater"), "#!/bin/sh\necho planted\n");
  ASSERT_EQ(::chown(QFile::encodeName(BaseFile("Orvanta")).constData(), 65534, 65534), 0);
  SetVersions("1.9904.1", kLocal);
  prompts_.answers = {"OK", "YES"};  // the word on the folder set aside, then the update
  EXPECT_EQ(Start(), StartupOutcome::UpdaterStarted);
  EXPECT_EQ(started_, QList<QStringList>{UpdaterCall("vlm_updater")});
  EXPECT_EQ(test::ReadFile(BaseFile("Orvanta/updater")), "#!/bin/sh\n");
  EXPECT_EQ(prompts_.shown, (QStringList{"6001", "4"}));
  EXPECT_TRUE(QFileInfo::exists(BaseFile("Orvanta.untrusted1/updater")));
}

// Update kind 8 brings a new database: pending rows go to the server first,
// and once the updater has started the data folder is moved aside whole
// under a dated name (nothing is deleted), the new one keeping the account.
// While a row is still waiting for the server the update waits for a later
// start (message 1): nothing moves, the rows stay pending, the account
// stays; when the updater cannot start, the data folder stays as it was.
TEST_F(StartupSequenceTest, UpdateWithANewDatabaseMovesTheDataFolderAsideOnceEveryRowIsSent) {
  struct Case {
    const char* what;
    bool account, pending, uploadWorks, updaterStarts;
    bool uploadRun;
    bool putOff;      // the update waits: message 1 or 48, no updater
    qint64 rowsKept;  // rows of the database the learner keeps
  };
  const Case cases[] = {
      {"account, upload works", true, true, true, true, true, false, 1},
      {"account, upload fails", true, true, false, true, true, true, 2},
      {"no account: the rows cannot be sent", false, true, true, true, false, true, 2},
      {"nothing pending", true, false, true, true, false, false, 0},
      {"updater cannot start", true, false, true, false, false, false, 0},
      {"updater cannot start after the upload", true, true, true, false, true, false, 1},
  };
  const QRegularExpression dated("^velmora\\.\\d{8}-\\d{6}(-\\d+)?$");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& entry : BaseFolderEntries())
      if (entry.startsWith("velmora")) QDir(BaseFile(entry)).removeRecursively();
    SetVersions(kLocal, kLocal);
    startWorks_ = true;
    ASSERT_EQ(Start(), StartupOutcome::Running);
    if (c.pending) AddPendingRows();
    const QString account = c.account ? "12345678" : "";
    ReadWriteSetFile(Data("setup.set"), "W", "Pno", account);
    uploadWorks_ = c.uploadWorks;
    startWorks_ = c.updaterStarts;
    SetVersions("1.9980.1", kLocal);
    prompts_.answers = {"YES"};
    const QByteArray databaseBefore = test::ReadFile(Data("Velmora.mdb"));

    const StartupOutcome outcome = Start();
    EXPECT_EQ(calls_.contains("upload"), c.uploadRun);
    const QStringList aside = BaseFolderEntries().filter(dated);
    if (c.putOff) {
      EXPECT_EQ(outcome, StartupOutcome::Running);
      // A failed upload is the network's (message 1); rows with no account
      // to send them to wait for one (message 48 names the learner).
      EXPECT_EQ(prompts_.shown, (QStringList{"4", c.account ? "1" : "48"}));
      EXPECT_TRUE(started_.isEmpty());
    } else {
      EXPECT_EQ(started_, QList<QStringList>{UpdaterCall("vlm_updater")});
    }
    if (c.updaterStarts && !c.putOff) {
      EXPECT_EQ(outcome, StartupOutcome::UpdaterStarted);
      EXPECT_EQ(prompts_.shown, QStringList{"4"});
      ASSERT_EQ(aside.size(), 1) << BaseFolderEntries().join(' ').toStdString();
      EXPECT_EQ(RowsOf(BaseFile(aside.first() + "/Velmora.mdb")), c.rowsKept);
      EXPECT_TRUE(FileExists(BaseFile(aside.first() + "/setup.set")));
      // The new data folder holds only the account, for the next start.
      EXPECT_EQ(QDir(Data("")).entryList(QDir::Files), QStringList{"setup.set"});
      EXPECT_EQ(ReadWriteSetFile(Data("setup.set"), "R", "Pno"), account);
      EXPECT_EQ(ReadWriteSetFile(Data("setup.set"), "R", "DbOwner"), account);
    } else {
      EXPECT_EQ(outcome, StartupOutcome::Running);
      if (!c.putOff) EXPECT_EQ(prompts_.shown, (QStringList{"4", "5"}));
      EXPECT_TRUE(aside.isEmpty());
      EXPECT_EQ(RowsOf(Data("Velmora.mdb")), c.rowsKept);
      EXPECT_TRUE(FileExists(Data("dbver.set")));
      EXPECT_EQ(ReadWriteSetFile(Data("setup.set"), "R", "Pno"), account);
      if (!c.uploadRun) {
        EXPECT_EQ(test::ReadFile(Data("Velmora.mdb")), databaseBefore);
      }
    }
  }
}

// The desktop and campus editions share the data folder; each start works
// on the database of the account it logged in with, the other one waiting
// beside it whole.
TEST_F(StartupSequenceTest, EachEditionStartsWithItsOwnAccountsDatabase) {
  const QString desktop = "12345678";
  const QString campus = "s1100123";
  ASSERT_EQ(Start(), StartupOutcome::Running);
  ReadWriteSetFile(Data("setup.set"), "W", "Pno", desktop);
  AddPendingRows();
  LogInToCampusAs(campus);
  struct Case {
    QString edition;
    qint64 rows;      // rows of the database in use
    QString waiting;  // the account whose database waits beside it
  };
  const Case cases[] = {{"", 2, ""}, {"vlq", 0, desktop}, {"", 2, campus}, {"vlq", 0, desktop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition.toStdString());
    ASSERT_EQ(Start({c.edition}), StartupOutcome::Running);
    EXPECT_EQ(RowsOf(Data("Velmora.mdb")), c.rows);
    const QStringList waiting = QDir(BaseFile("velmora")).entryList({"Velmora.*.mdb"}, QDir::Files);
    EXPECT_EQ(waiting,
              c.waiting.isEmpty() ? QStringList{} : QStringList{"Velmora." + c.waiting + ".mdb"});
  }
}

// Rows the desktop edition made before any account belong to it: a campus
// login sets them aside and starts its own database, and the desktop
// edition, started again with no account, works on them again, never on the
// campus learner's database.
TEST_F(StartupSequenceTest, DesktopRowsWithoutAnAccountStayTheDesktopEditions) {
  const QString campus = "s1100123";
  ASSERT_EQ(Start(), StartupOutcome::Running);
  AddPendingRows();
  LogInToCampusAs(campus);
  struct Case {
    QString edition;
    qint64 rows;      // rows of the database in use
    QString waiting;  // the database waiting beside it
  };
  const Case cases[] = {{"vlq", 0, SetAsideDatabaseName("")},
                        {"", 2, SetAsideDatabaseName(campus)},
                        {"vlq", 0, SetAsideDatabaseName("")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition.toStdString());
    ASSERT_EQ(Start({c.edition}), StartupOutcome::Running);
    EXPECT_EQ(RowsOf(Data("Velmora.mdb")), c.rows);
    EXPECT_EQ(QDir(BaseFile("velmora")).entryList({"Velmora.*.mdb"}, QDir::Files),
              QStringList{c.waiting});
  }
}

// The campus edition logs in before the version check, so the updater gets
// the update host that the login named.
TEST_F(StartupSequenceTest, CampusEditionLogsInBeforeTheVersionCheck) {
  struct Case {
    const char* what;
    bool wired, ok;
    QString hostFromLogin;
    StartupOutcome outcome;
  };
  const Case cases[] = {
      {"login names the host", true, true, "campus.example/update", StartupOutcome::UpdaterStarted},
      {"login names no host", true, true, "", StartupOutcome::UpdaterStarted},
      {"login cancelled", true, false, "", StartupOutcome::CampusLoginFailed},
      {"no login window", false, false, "", StartupOutcome::CampusLoginFailed},
  };
  SetVersions("1.9904.1", kLocal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    campusLogin_ = nullptr;
    if (c.wired)
      campusLogin_ = [this, c] {
        calls_ << "campus login";
        // The window reports later, from its own events.
        QTimer::singleShot(0, [c] {
          App().env.UpdaterUrlRoot = c.hostFromLogin;
          App().account.CloudLoginOk = c.ok;
          App().wait.CloudLoginDone = true;
        });
      };
    server_.ClearReceived();
    prompts_.answers = {"YES"};

    EXPECT_EQ(Start({" vlq "}), c.outcome);
    EXPECT_EQ(App().env.EditionCode, "VLQ");
    if (c.outcome == StartupOutcome::UpdaterStarted) {
      EXPECT_EQ(started_, QList<QStringList>{UpdaterCall("vlm_updater", c.hostFromLogin)});
    } else {
      EXPECT_EQ(server_.ReceivedCount("p_getversion.asp"), 0);
      EXPECT_FALSE(calls_.contains("main bar"));
    }
  }
}

TEST_F(StartupSequenceTest, DeveloperWindowOpensWhenDebugIniAsksForIt) {
  WriteDebugIni({"VLM_ServerUrlRoot=" + server_.Root(), "DebugWindow=true"});
  ASSERT_EQ(Start(), StartupOutcome::Running);
  EXPECT_EQ(calls_, (QStringList{"developer window", "main bar", "splash"}));
}

}  // namespace
}  // namespace vm
