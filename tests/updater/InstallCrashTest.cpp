// An install killed at any moment, followed by one start of the updater or
// of Velmora, leaves the program folder byte for byte the old version or the
// new one, with nothing left behind.
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <iostream>
#include <optional>

#include "platform/FolderMerge.h"
#include "platform/InstallRecovery.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/InstallUpkeep.h"
#include "tests/support/TestProgramWorld.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/InstallFolder.h"
#include "updater/PackageInstall.h"
#include "updater/UpdateTexts.h"

namespace vm::test {
namespace {

const FolderFiles kOldVersion = {{"velmora", "#!/bin/sh\nexit 0 # v1\n"},
                                 {"ui/a.png", "old a"},
                                 {"ui/b.png", "old b"},
                                 {"giz/vlmdata.giz", "old data"},
                                 {"docs/only-v1/readme.txt", "only in v1"}};
const FolderFiles kNewVersion = {{"velmora", "#!/bin/sh\nexit 0 # v2\n"},
                                 {"ui/a.png", "new a"},
                                 {"ui/c.png", "new c"},
                                 {"giz/vlmdata.giz", "new data"},
                                 {"fresh/deep/new.txt", "only in v2"}};

enum class Recovery { Updater, Velmora };

class InstallCrashTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    program_ = scratch_.file("Program Files/Velmora");
    pristine_ = scratch_.file("pristine");
    const QString maker = UpdaterMakerFolder(scratch_.path());
    QDir().mkpath(program_);
    QDir().mkpath(maker);
    SetMode(maker, 0700);
    WriteFile(JoinPath(maker, "setup.txt"), QFile::encodeName(program_) + "\r\n");
    SetMode(JoinPath(maker, "setup.txt"), 0600);
    InstallOldVersion();
  }

  // The old version as an install leaves it, plus a file of the learner's
  // that no package lists; kept aside to start every run from.
  void InstallOldVersion() {
    const QString source = scratch_.file("old-source");
    WriteFiles(source, kOldVersion);
    const QString package = scratch_.file("old.pkg");
    ASSERT_TRUE(MakeFolderPackage(source, {}, "vlm", "2.0.0.1", keys_.secretKey, package));
    const PackageCheck check = VerifyPackage(package, "vlm", keys_.publicKey);
    ASSERT_TRUE(check.ok && StripPackageSignature(package, check.archiveBytes));
    PackageInstall install(package, program_);
    ASSERT_TRUE(install.Stage() && install.MoveIntoPlace()) << install.Error().toStdString();
    WriteFile(JoinPath(program_, "debug.ini"), "the learner's");
    TakeAsOldVersion();
  }

  // What the program folder holds now is the old version every run starts from.
  void TakeAsOldVersion() {
    ASSERT_TRUE(QDir(pristine_).removeRecursively());
    ASSERT_EQ(WaitForProcessExit(*StartProgram("/bin/cp", {"-a", program_, pristine_})), 0);
    old_ = FolderSnapshot(program_);
  }

  void RestoreOldVersion() {
    ASSERT_TRUE(QDir(program_).removeRecursively());
    ASSERT_EQ(WaitForProcessExit(*StartProgram("/bin/cp", {"-a", pristine_, program_})), 0);
    ASSERT_EQ(FolderSnapshot(program_), old_);
  }

  // A program started for a run: as the test's own user, or as the other
  // user the run is made for (with that user's base folder).
  std::optional<qint64> StartForTheRun(const QString& program, const QStringList& arguments) {
    if (runAs_ == 0) return StartProgram(program, arguments);
    ScopedEnv base("TMP", QFile::encodeName(runBase_));
    const QString user = QString::number(runAs_);
    return StartProgram(
        "/usr/bin/setpriv",
        QStringList{"--reuid=" + user, "--regid=" + user, "--clear-groups", program} + arguments);
  }

  // One update run in a process of its own; its exit code.
  int RunUpdate(const QString& modeWord) {
    ScopedEnv failing("VM_TEST_FAIL_CALL", failCall_);
    const auto pid =
        StartForTheRun(UPDATE_RUN_PROGRAM, {QString::fromLatin1(keys_.publicKey.toHex()),
                                            scratch_.file("own"), modeWord, server_->HostPort()});
    return pid ? WaitForProcessExit(*pid) : -1;
  }

  // One later start: of the updater itself (without arguments it only
  // recovers and ends), or of Velmora's start-up (in this process, so only
  // for a run of the test's own user).
  void StartAgain(Recovery by) {
    if (by == Recovery::Updater || runAs_ != 0) {
      const auto pid = StartForTheRun(UPDATER_PROGRAM, {});
      ASSERT_TRUE(pid);
      ASSERT_EQ(WaitForProcessExit(*pid), 0);
    } else {
      FinishInterruptedUpdates(program_, scratch_.path());
    }
  }

  // The new version, as a run that nobody stops leaves it.
  QMap<QString, QByteArray> NewVersion(const QString& modeWord) {
    RestoreOldVersion();
    EXPECT_EQ(RunUpdate(modeWord), 0);
    auto snapshot = FolderSnapshot(program_);
    EXPECT_NE(snapshot, old_);
    return snapshot;
  }

  // What a folder holds: "old" or "new" (byte for byte), "mixed" otherwise;
  // "+ work" when the install's journal, work folders or temporary files
  // stand beside an otherwise whole version.
  QString Describe(const QMap<QString, QByteArray>& now, const QMap<QString, QByteArray>& fresh) {
    if (now == old_) return "old";
    if (now == fresh) return "new";
    QMap<QString, QByteArray> version;
    for (auto it = now.begin(); it != now.end(); ++it)
      if (!it.key().startsWith(".update-") && !it.key().startsWith("..update-"))
        version.insert(it.key(), *it);
    if (version == old_) return "old + work";
    if (version == fresh) return "new + work";
    return "mixed";
  }

  // Every crash point of the install, each followed by one start: before the
  // journal the old version stays, from the journal on the new one is whole.
  void EveryCrashPoint(const QString& modeWord, const QString& act) {
    ServePackage("vlm", act, kNewVersion);
    StartServer();
    const auto fresh = NewVersion(modeWord);
    int step = 0;
    for (;; ++step) {
      SCOPED_TRACE("crash after step " + std::to_string(step));
      RestoreOldVersion();
      ScopedEnv crash(kFolderCrashPointVariable, QByteArray::number(step));
      const int code = RunUpdate(modeWord);
      if (code == 0) break;  // past the last step: the run finished
      ASSERT_EQ(code, kFolderCrashExitCode);
      const QString killed = Describe(FolderSnapshot(program_), fresh);
      EXPECT_TRUE(FileExists(JoinPath(program_, "velmora"))) << "the learner can start a program";
      StartAgain(step % 2 ? Recovery::Velmora : Recovery::Updater);
      const QString after = Describe(FolderSnapshot(program_), fresh);
      std::cout << modeWord.toStdString() << " step " << step << ": killed " << killed.toStdString()
                << ", after the start " << after.toStdString() << "\n";
      EXPECT_EQ(after, step == 0 ? "old" : "new");
    }
    EXPECT_GT(step, 10) << "every step of the journal was tried";
  }

  QString program_;
  QString pristine_;
  QMap<QString, QByteArray> old_;
  QByteArray failCall_;  // a call every update run fails (see FailingCalls.cpp)
  uid_t runAs_ = 0;      // the user the runs are made as; 0: the test's own
  QString runBase_;      // that user's base folder
};

TEST_F(InstallCrashTest, UpdateKilledAfterAnyStepIsOldOrNewAfterTheNextStart) {
  EveryCrashPoint("vlm_updater", "updater");
}

TEST_F(InstallCrashTest, ReinstallKilledAfterAnyStepIsOldOrNewAfterTheNextStart) {
  EveryCrashPoint("vlm_reinstaller", "installer");
}

// Where hard links are refused (the kernel's protection of another owner's
// file, a disk without hard links), the old files wait in the backup folder
// as copies: the swap still lands, old or new at every step.
TEST_F(InstallCrashTest, UpdateWithLinksRefusedIsOldOrNewAfterTheNextStart) {
  failCall_ = "linkat:" + QByteArray::number(EPERM);
  EveryCrashPoint("vlm_updater", "updater");
}

TEST_F(InstallCrashTest, ReinstallWithLinksRefusedIsOldOrNewAfterTheNextStart) {
  failCall_ = "linkat:" + QByteArray::number(EXDEV);
  EveryCrashPoint("vlm_reinstaller", "installer");
}

// A disk like FAT: no hard links, no permission bits.
TEST_F(InstallCrashTest, UpdateOnADiskWithoutLinksOrModesIsOldOrNewAfterTheNextStart) {
  failCall_ = "linkat:" + QByteArray::number(EPERM) + ",fchmod:" + QByteArray::number(EPERM);
  EveryCrashPoint("vlm_updater", "updater");
}

// A program folder of the learner that holds a program of the administrator
// (root's, readable by all): under the kernel's hard-link protection the
// learner's update may not link it, yet it lands.
class ForeignFileCrashTest : public InstallCrashTest {
 protected:
  static constexpr uid_t kLearner = 65534;  // nobody: the learner of these runs

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "files of two owners need root";
    if (ReadFile("/proc/sys/fs/protected_hardlinks").trimmed() != "1")
      GTEST_SKIP() << "the kernel does not protect hard links here";
    InstallCrashTest::SetUp();
    // The learner's base folder, with the hand-over file naming the folder.
    runBase_ = scratch_.file("learner-base");
    const QString maker = UpdaterMakerFolder(runBase_);
    QDir().mkpath(maker);
    WriteFile(JoinPath(maker, "setup.txt"), QFile::encodeName(program_) + "\r\n");
    SetMode(JoinPath(maker, "setup.txt"), 0600);
    SetMode(maker, 0700);
    SetMode(runBase_, 0700);
    // The learner must reach the scratch folder through the test program's
    // own private folders: those may be passed through, never listed.
    QDir up(scratch_.path());
    while (up.cdUp() && up.path() != test::MachineTempFolder() && !up.isRoot())
      SetMode(up.path(), 0711);
    SetMode(scratch_.path(), 0711);
    SetMode(scratch_.file("Program Files"), 0755);
    ASSERT_EQ(ChangeOwner(runBase_, kLearner), 0);
    ASSERT_EQ(ChangeOwner(program_, kLearner), 0);
    // The administrator's program.
    const QByteArray velmora = QFile::encodeName(JoinPath(program_, "velmora"));
    ASSERT_EQ(::chown(velmora.constData(), 0, 0), 0);
    SetMode(JoinPath(program_, "velmora"), 0755);
    runAs_ = kLearner;
    TakeAsOldVersion();
  }

  static int ChangeOwner(const QString& path, uid_t user) {
    const QString owner = QString("%1:%1").arg(user);
    return WaitForProcessExit(*StartProgram("/bin/chown", {"-R", owner, path}));
  }
};

TEST_F(ForeignFileCrashTest, UpdateOverAnAdministratorsProgramIsOldOrNewAfterTheNextStart) {
  EveryCrashPoint("vlm_updater", "updater");
}

TEST_F(ForeignFileCrashTest, ReinstallOverAnAdministratorsProgramIsOldOrNewAfterTheNextStart) {
  EveryCrashPoint("vlm_reinstaller", "installer");
}

// A file the learner may neither link nor read (the administrator's private
// program): the install cannot go on. The box names that file, the folder
// stays as it was, and the next start's offer of an update says why.
TEST_F(ForeignFileCrashTest, FileTheLearnerMayNotReadStopsTheInstallWithABoxNamingIt) {
  SetMode(JoinPath(program_, "velmora"), 0700);
  TakeAsOldVersion();
  ServePackage("vlm", "updater", kNewVersion);
  StartServer();
  const QString boxes = JoinPath(runBase_, "boxes");
  ScopedEnv record("VM_TEST_BOX_RECORD", QFile::encodeName(boxes));
  EXPECT_EQ(RunUpdate("vlm_updater"), 1);
  EXPECT_EQ(FolderSnapshot(program_), old_);
  const QByteArray velmora = QFile::encodeName(JoinPath(program_, "velmora"));
  EXPECT_TRUE(ReadFile(boxes).startsWith(
      update_text::NoPermissionText(JoinPath(program_, "velmora")).toUtf8()))
      << ReadFile(boxes).toStdString();
  EXPECT_TRUE(
      ReadFile(JoinPath(UpdaterMakerFolder(runBase_), kUpdateFailureNoteName)).contains(velmora));
}

// The "removed" box waits for the learner after the swap: a kill then leaves
// the new version whole, the previous installation's own files gone.
TEST_F(InstallCrashTest, ReinstallKilledWhileTheRemovedBoxWaitsLeavesTheNewVersion) {
  ServePackage("vlm", "installer", kNewVersion);
  StartServer();
  const auto fresh = NewVersion("vlm_reinstaller");
  RestoreOldVersion();
  {
    ScopedEnv endAtBox("VM_TEST_END_AT_BOX", QString("程式已移除!").toUtf8());
    ASSERT_EQ(RunUpdate("vlm_reinstaller"), kFolderCrashExitCode);
  }
  EXPECT_EQ(FolderSnapshot(program_), fresh);
  EXPECT_FALSE(QFile::exists(JoinPath(program_, "docs/only-v1/readme.txt")));
  StartAgain(Recovery::Updater);
  EXPECT_EQ(FolderSnapshot(program_), fresh);
}

// Staged files that went missing before the next start: the change cannot
// go forward and is undone from the backup folder.
TEST_F(InstallCrashTest, JournalWhoseStagedFilesAreGoneIsUndoneFromTheBackup) {
  ServePackage("vlm", "updater", kNewVersion);
  StartServer();
  {
    ScopedEnv crash(kFolderCrashPointVariable, "4");
    ASSERT_EQ(RunUpdate("vlm_updater"), kFolderCrashExitCode);
  }
  const QStringList staging =
      QDir(program_).entryList({".update-vlmtmp-??????"}, QDir::Dirs | QDir::Hidden);
  ASSERT_EQ(staging.size(), 1);
  ASSERT_TRUE(QFile::remove(JoinPath(program_, staging.first() + "/velmora")));
  EXPECT_EQ(RecoverInstallFolder(program_).journal, JournalOutcome::Backward);
  EXPECT_EQ(FolderSnapshot(program_), old_);
}

// What killed installs and killed atomic writes leave goes at the next start
// of Velmora (program folder and data folder) or of the updater, known by
// its whole name; the learner's own files stay, also those whose names look
// like the program's, and a folder another install holds is left alone.
TEST_F(InstallCrashTest, LeftoversOfKilledInstallsAndWritesGoAtTheNextStart) {
  const QString data = scratch_.file("velmora");
  App().env.BaseFolder = scratch_.path();
  App().env.DataFolderName = "velmora";
  const QString maker = UpdaterMakerFolder(scratch_.path());
  const FolderFiles leftovers = {
      {".update-vlmtmp-Ab12Cd/velmora", "staged"},
      {".update-replaced-vlmtmp-Ef34Gh/ui/a.png", "replaced"},
      {"..update-vlmtmp-Ab12Cd.unpack-vlmtmp-Ij56Kl/giz/x.giz", "unpacking"},
      {"..update-vlmtmp-Ab12Cd.replaced-vlmtmp-Kl78Mn/giz/y.giz", "unpacking's backup"},
      {"..update-journal.vlmtmp-Xy12Zw", "half a journal"}};
  const FolderFiles learnersInProgram = {{".update-notes.txt", "mine"},
                                         {".update-mywork/essay.txt", "my essay"}};
  const QByteArray signedPackage = "older" + QByteArray(72, '\0') + "VMPKSIG1";
  for (Recovery by : {Recovery::Velmora, Recovery::Updater}) {
    WriteFiles(program_, leftovers);
    WriteFiles(program_, learnersInProgram);
    WriteFiles(data, {{".setup.set.vlmtmp-Mn34Op", "half"},
                      {".learner-notes", "mine"},
                      {".notes.backup", "mine too"},
                      {".setup.set.backup", "my copy"}});
    WriteFiles(maker, {{".setup.txt.vlmtmp-Qr56St", "half"},
                       {".plans.backup", "the learner's"},
                       {".setup.txt.backup", "the learner's too"}});
    // The packages of a killed run and of an older version's run; one that a
    // running update holds stays, and so do the learner's files of such
    // names.
    WriteFiles(scratch_.path(), {{"vlmmain.exe.vlmtmp-Uv78Wx", "killed"},
                                 {"vlmmain.exe", signedPackage},
                                 {"setup.exe", "the learner's installer"},
                                 {"Lexomir.exe.backup", "the learner's copy"}});
    WriteFile(scratch_.file("setup.exe.vlmtmp-Held01"), "running");
    QFile held(scratch_.file("setup.exe.vlmtmp-Held01"));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    {
      InstallFolderLock other;
      ASSERT_TRUE(other.TryLock(program_));
      EXPECT_TRUE(RecoverInstallFolder(program_).busy);
      EXPECT_TRUE(QFile::exists(JoinPath(program_, ".update-vlmtmp-Ab12Cd/velmora")));
    }
    StartAgain(by);
    if (by == Recovery::Velmora) {
      App().env.EngineFolder = scratch_.file("Lexomir/");
      RemoveInterruptedDataWrites();
      EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden),
                QStringList({".learner-notes", ".notes.backup", ".setup.set.backup"}));
      EXPECT_EQ(QDir(maker).entryList(QDir::Files | QDir::Hidden),
                QStringList({".plans.backup", ".setup.txt.backup", "setup.txt"}));
    }
    EXPECT_EQ(QDir(scratch_.path())
                  .entryList({"vlmmain.exe*", "setup.exe*", "Lexomir.exe*"}, QDir::Files),
              QStringList({"Lexomir.exe.backup", "setup.exe", "setup.exe.vlmtmp-Held01"}));
    auto program = FolderSnapshot(program_);
    for (const QString& learners :
         {".update-notes.txt", ".update-mywork", ".update-mywork/essay.txt"})
      EXPECT_TRUE(program.remove(learners)) << learners.toStdString();
    EXPECT_EQ(program, old_);
  }
  ResetAppState();
}

// The real updater stopped at a crash point of its swap and killed there.
void KillUpdaterAt(const QString& crashPoint, const QString& host,
                   const QString& modeWord = "vlm_updater") {
  ScopedEnv headless("QT_QPA_PLATFORM", "offscreen");
  ScopedEnv stop(kFolderCrashPointVariable, crashPoint.toUtf8() + ":stop");
  const auto pid = StartProgram(UPDATER_PROGRAM, {modeWord, host});
  ASSERT_TRUE(pid);
  const QString stat = QString("/proc/%1/stat").arg(*pid);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(stat).contains(") T "); }, 120000))
      << "the updater reached crash point " << crashPoint.toStdString();
  ASSERT_EQ(::kill(static_cast<pid_t>(*pid), SIGKILL), 0);
  EXPECT_EQ(WaitForProcessExit(*pid), 128 + SIGKILL);
}

// The secret half of the key the updater was built with, or empty.
QByteArray UpdaterSecretKey() {
  const auto secret = ReadFileBytes(UPDATER_SECRET_KEY_FILE);
  if (!secret || QByteArray(UPDATER_SECRET_KEY_FILE).isEmpty()) return {};
  return QByteArray::fromHex(secret->trimmed());
}

// Killed at the first moment of its swap (work folders made, no journal yet),
// the updater leaves nothing behind once it is started again.
TEST_F(InstallCrashTest, WorkFoldersOfAnUpdaterKilledBeforeItsJournalGoAtItsNextStart) {
  const QByteArray secret = UpdaterSecretKey();
  if (secret.isEmpty()) GTEST_SKIP() << "the updater is built with a release key";
  ServePackage("vlm", "updater", kNewVersion, secret);
  StartServer();
  KillUpdaterAt("0", server_->HostPort());
  ASSERT_FALSE(QDir(program_).entryList({".update-*"}, QDir::Dirs | QDir::Hidden).isEmpty())
      << "killed with its work folders standing";
  StartAgain(Recovery::Updater);
  EXPECT_EQ(FolderSnapshot(program_), old_);
  EXPECT_EQ(QDir(scratch_.path()).entryList({"vlmmain.exe*"}, QDir::Files | QDir::Hidden),
            QStringList())
      << "the killed run's package went too";
}

// Watches a folder for files opened in it (inotify), so that a test can wait
// until a program has read one of them.
class OpenedFiles {
 public:
  explicit OpenedFiles(const QString& folder)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN)) {}
  ~OpenedFiles() { ::close(fd_); }
  bool Saw(const QString& name) {
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0) seen_ << QFile::decodeName(event->name);
        p += sizeof(inotify_event) + event->len;
      }
    return seen_.contains(name);
  }
  bool IsWatching() const { return watch_ >= 0; }

 private:
  int fd_;
  int watch_;
  QStringList seen_;
};

// The learner starts the real Velmora after the updater was killed in its
// swap: that start completes the update and runs the new program from the
// program folder (starting it in its own place when the recovery replaced
// the running file), hands that folder to the updater and shows its main bar
// with the folder's pictures.
TEST_F(InstallCrashTest, VelmoraStartedAfterAKilledSwapRunsTheNewProgramFromTheProgramFolder) {
  const QByteArray secret = UpdaterSecretKey();
  if (secret.isEmpty()) GTEST_SKIP() << "the updater is built with a release key";
  const QString built = VELMORA_PROGRAM_DIR;
  for (const QString& name : {"velmora", "updater", "updater.version", "ui", "giz"}) {
    QFile::remove(JoinPath(program_, name));
    ASSERT_EQ(
        WaitForProcessExit(*StartProgram("/bin/cp", {"-a", JoinPath(built, name), program_ + "/"})),
        0);
  }
  const QByteArray newProgram = ReadFile(JoinPath(built, "velmora")) + "\n# the new version\n";
  for (const QString& act : {"updater", "installer"})
    ServePackage("vlm", act, {{"a-first.txt", "new"}, {"velmora", newProgram}}, secret);
  StartServer();
  WriteFile(JoinPath(program_, "debug.ini"),
            QString("VLM_ServerUrlRoot=%1\r\nVLM_WebEnginePublisherRoot=%1\r\n"
                    "VLM_WebEngineFileServerRoot=%1\r\nVLM_UpdaterUrlRoot=%2\r\n")
                .arg(server_->Root(), server_->HostPort())
                .toUtf8());
  TakeAsOldVersion();
  const QString handOver = scratch_.file("Orvanta/setup.txt");

  const struct {
    const char* what;
    QString modeWord;
    QString crashPoint;
    bool replacedWhenKilled;  // velmora was the new one already
  } cases[] = {
      {"update, killed after its first move", "vlm_updater", "2", false},
      {"reinstall, killed after the first file went", "vlm_reinstaller", "2", false},
      {"update, killed with only the backup and the journal left", "vlm_updater", "6", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreOldVersion();
    WriteFile(handOver, QFile::encodeName(program_) + "\r\n");
    KillUpdaterAt(c.crashPoint, server_->HostPort(), c.modeWord);
    ASSERT_TRUE(QFile::exists(JoinPath(program_, kFolderJournalName)));
    ASSERT_EQ(ReadFile(JoinPath(program_, "velmora")) == newProgram, c.replacedWhenKilled);
    WriteFile(handOver, "an older start's folder\r\n");

    OpenedFiles pictures(JoinPath(program_, "ui"));
    ASSERT_TRUE(pictures.IsWatching());
    ScopedEnv headless("QT_QPA_PLATFORM", "offscreen");
    ScopedEnv noSandbox("QTWEBENGINE_DISABLE_SANDBOX", "1");
    server_->ClearReceived();
    const auto velmora = StartProgram(JoinPath(program_, "velmora"));
    ASSERT_TRUE(velmora);
    const bool mainBar = WaitUntil([&] { return pictures.Saw("bar_short.png"); }, 120000);
    const QString running = QFile::symLinkTarget(QString("/proc/%1/exe").arg(*velmora));
    const QByteArray handedOver = ReadFile(handOver);
    TerminateProcessById(*velmora, 0);
    WaitForProcessExit(*velmora);

    EXPECT_TRUE(mainBar) << "the main bar came with the program folder's pictures";
    EXPECT_EQ(running, JoinPath(program_, "velmora"));
    EXPECT_EQ(ReadFile(JoinPath(program_, "velmora")), newProgram);
    EXPECT_EQ(handedOver, QFile::encodeName(program_) + "\r\n");
    EXPECT_GT(server_->ReceivedCount(), 0) << "the program folder's debug.ini was read";
    EXPECT_EQ(QDir(program_).entryList({".update-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
  }
}

// A real updater, killed with SIGKILL in the middle of its swap.
TEST_F(InstallCrashTest, UpdaterKilledMidSwapIsWholeAfterItsNextStart) {
  const auto secret = ReadFileBytes(UPDATER_SECRET_KEY_FILE);
  if (!secret || QByteArray(UPDATER_SECRET_KEY_FILE).isEmpty())
    GTEST_SKIP() << "the updater is built with a release key";
  ServePackage("vlm", "updater", kNewVersion, QByteArray::fromHex(secret->trimmed()));
  StartServer();
  ScopedEnv headless("QT_QPA_PLATFORM", "offscreen");
  ScopedEnv stop(kFolderCrashPointVariable, "6:stop");
  const auto pid = StartProgram(UPDATER_PROGRAM, {"vlm_updater", server_->HostPort()});
  ASSERT_TRUE(pid);
  const QString stat = QString("/proc/%1/stat").arg(*pid);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(stat).contains(") T "); }, 120000))
      << "the updater reached the middle of its swap";
  ASSERT_EQ(::kill(static_cast<pid_t>(*pid), SIGKILL), 0);
  EXPECT_EQ(WaitForProcessExit(*pid), 128 + SIGKILL);

  const auto killed = FolderSnapshot(program_);
  EXPECT_TRUE(killed.contains(kFolderJournalName)) << "killed with its journal standing";
  EXPECT_NE(ReadFile(JoinPath(program_, "velmora")), kNewVersion["velmora"]);
  EXPECT_EQ(ReadFile(JoinPath(program_, "giz/vlmdata.giz")), "new data") << "half swapped";

  {
    ScopedEnv noCrash(kFolderCrashPointVariable, "");
    StartAgain(Recovery::Updater);
  }
  for (auto it = kNewVersion.begin(); it != kNewVersion.end(); ++it)
    EXPECT_EQ(ReadFile(JoinPath(program_, it.key())), *it) << it.key().toStdString();
  EXPECT_EQ(ReadFile(JoinPath(program_, "ui/b.png")), "old b") << "files no package brings stay";
  EXPECT_EQ(QDir(program_).entryList({".update-*", "..update-*"}, QDir::AllEntries | QDir::Hidden),
            QStringList());
}

}  // namespace
}  // namespace vm::test
