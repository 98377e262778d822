#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ProcessExitWatch.h"
#include "platform/ProcessList.h"
#include "platform/WaitUntil.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

// Every program a test starts carries this ending in its name, so that the
// tests never touch processes of other test runs.
QString Tag() { return QStringLiteral("vmt%1").arg(::getpid()); }

class ProcessTest : public ::testing::Test {
 protected:
  void TearDown() override { KillProcessByName(Tag()); }

  // A copy of a system program under a name of the test's own.
  QString CopyOf(const QString& program, const QString& name) {
    QString target = scratch_.file(name);
    EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable(program), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
    return target;
  }

  test::ScratchFolder scratch_;
};

TEST(ProcessNames, MatchIgnoresCaseAndAcceptsLongerNames) {
  struct Case {
    QStringList names;
    QString given;
    bool matches;
  };
  const Case cases[] = {
      {{"lexomir2"}, "lexomir2", true},
      {{"lexomir2"}, "LEXOMIR2", true},
      {{"LEXOMIR2"}, "lexomir2", true},
      {{"oldlexomir2"}, "lexomir2", true},
      {{"sleep", "lexomir2"}, "lexomir2", true},
      {{"lexomir2"}, "lexomir2.exe", true},
      {{"Phrasomir.exe"}, "phrasomir.EXE", true},
      {{"lexomir2"}, "xlexomir2", false},
      {{"lexomir2x"}, "lexomir2", false},
      {{"lexomir2"}, "", false},
      {{"velmora.exe"}, ".exe", true},
      {{"velmora"}, ".exe", false},
      {{}, "lexomir2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProcessNameMatches(c.names, c.given), c.matches)
        << c.names.join(',').toStdString() << " / " << c.given.toStdString();
  }
}

TEST_F(ProcessTest, KillEndsEveryMatchingCopyAndLeavesNoZombie) {
  QString name = "engine" + Tag();
  std::optional<qint64> first = StartProgram(CopyOf("sleep", name), {"60"});
  std::optional<qint64> second = StartProgram(CopyOf("sleep", "OLD-" + name.toUpper()), {"60"});
  ASSERT_TRUE(first && second);

  EXPECT_TRUE(IsProcessRunning(name));
  EXPECT_TRUE(IsProcessRunning(name.toUpper() + ".exe"));
  EXPECT_TRUE(KillProcessByName(name));
  EXPECT_EQ(WaitForProcessExit(*first), 0);
  EXPECT_EQ(WaitForProcessExit(*second), 0);

  EXPECT_FALSE(IsProcessRunning(name));
  EXPECT_FALSE(KillProcessByName(name));
  EXPECT_FALSE(ReadProcessEntry(*first)) << "reaped children leave the process list";
  EXPECT_FALSE(ReadProcessEntry(*second));
}

TEST_F(ProcessTest, NameCutByTheKernelIsCompletedFromTheCommandLine) {
  // Started through a link, the process knows the link's long name only as
  // a 15-character cut and as its first command-line word.
  QString name = "long-program-name-" + Tag();
  QString link = scratch_.file(name);
  ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("sleep"), link));
  std::optional<qint64> pid = StartProgram(link, {"60"});
  ASSERT_TRUE(pid);

  // The start returns once the new program runs; the kernel gives the
  // process its new short name a moment later.
  EXPECT_TRUE(WaitUntil([&] { return IsProcessRunning(name); }, 5000));
  EXPECT_FALSE(IsProcessRunning("x" + name));
  EXPECT_TRUE(KillProcessByName(name));
  WaitForProcessExit(*pid);
  EXPECT_FALSE(IsProcessRunning(name));
}

TEST_F(ProcessTest, ProcessStartedUnderAnotherNameIsKnownByItsProgramFile) {
  // Its short name is the link's; only its program file carries the name.
  const QString name = "prog" + Tag();
  const QString link = scratch_.file("s" + Tag());
  ASSERT_TRUE(QFile::link(CopyOf("sleep", name), link));
  std::optional<qint64> pid = StartProgram(link, {"60"});
  ASSERT_TRUE(pid);

  EXPECT_TRUE(IsProcessRunning(name));
  EXPECT_TRUE(IsProcessRunning("s" + Tag()));
  EXPECT_TRUE(KillProcessByName(name));
  EXPECT_EQ(WaitForProcessExit(*pid), 0);
  EXPECT_FALSE(IsProcessRunning(name));
}

TEST_F(ProcessTest, ZombieDoesNotCountAsRunning) {
  for (bool ended : {false, true}) {
    QString name = (ended ? "zomb" : "live") + Tag();
    QByteArray comm = name.toUtf8();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::prctl(PR_SET_NAME, comm.constData());
      if (ended) ::_exit(0);
      ::pause();
      ::_exit(0);
    }
    if (ended) {
      siginfo_t info{};
      ASSERT_EQ(::waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
      ASSERT_TRUE(ReadProcessEntry(pid) && ReadProcessEntry(pid)->zombie);
      EXPECT_FALSE(IsProcessRunning(name));
    } else {
      EXPECT_TRUE(WaitUntil([&] { return IsProcessRunning(name); }, 30000));
      ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
  }
}

TEST_F(ProcessTest, ArgumentsReachTheProgramWithoutAShell) {
  QString path = scratch_.file("a b;$(touch x)|`y` *'\"");
  std::optional<qint64> pid = StartProgram(QStandardPaths::findExecutable("touch"), {path});
  ASSERT_TRUE(pid);
  EXPECT_EQ(WaitForProcessExit(*pid), 0);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(QDir(scratch_.path()).entryList(QDir::Files).size(), 1);
}

// A program in the held base folder is started by the folder's real name, so
// that a script (whose interpreter opens it again by name) runs, and finds
// its own folder.
TEST_F(ProcessTest, ScriptInTheHeldBaseFolderRunsFromItsRealFolder) {
  const QString held = HoldFolder(scratch_.path());
  ASSERT_FALSE(held.isEmpty());
  test::WriteFile(scratch_.file("engine"), "#!/bin/sh\ncd \"$(dirname \"$0\")\" && pwd -P > ran\n");
  QFile::setPermissions(scratch_.file("engine"), QFile::ReadOwner | QFile::ExeOwner);
  std::optional<qint64> pid = StartProgram(held + "/engine", {",1"});
  ASSERT_TRUE(pid);
  EXPECT_EQ(WaitForProcessExit(*pid), 0);
  EXPECT_EQ(test::ReadFile(scratch_.file("ran")), QFile::encodeName(scratch_.path()) + "\n");
}

TEST_F(ProcessTest, ExitCodesOfStartedPrograms) {
  struct Case {
    QString program;
    int exitCode;
  };
  const Case cases[] = {{"true", 0}, {"false", 1}};
  for (const Case& c : cases) {
    std::optional<qint64> pid = StartProgram(QStandardPaths::findExecutable(c.program));
    ASSERT_TRUE(pid);
    EXPECT_EQ(WaitForProcessExit(*pid), c.exitCode) << c.program.toStdString();
    EXPECT_EQ(ProcessExitCode(*pid), c.exitCode) << "the code stays readable";
  }

  std::optional<qint64> sleeper = StartProgram(CopyOf("sleep", "sleeper" + Tag()), {"60"});
  ASSERT_TRUE(sleeper);
  EXPECT_FALSE(ProcessExitCode(*sleeper)) << "still running";
  EXPECT_TRUE(TerminateProcessById(*sleeper, 7));
  EXPECT_EQ(WaitForProcessExit(*sleeper), 7);
  EXPECT_FALSE(TerminateProcessById(*sleeper, 7)) << "an ended process is not ended again";
}

TEST_F(ProcessTest, EndOfAStartedProgramWakesItsWatch) {
  std::optional<qint64> sleeper = StartProgram(CopyOf("sleep", "watched" + Tag()), {"60"});
  ASSERT_TRUE(sleeper);
  ProcessExitWatch watch(*sleeper);
  EXPECT_FALSE(watch.WaitForEnd(20)) << "still running";

  // Ended from inside the wait: the end itself wakes it, long before its limit.
  constexpr int kLongLimitMs = 120000;
  QTimer::singleShot(50, [&] { TerminateProcessById(*sleeper, 3); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(watch.WaitForEnd(kLongLimitMs));
  EXPECT_LT(clock.elapsed(), kLongLimitMs / 2);
  EXPECT_EQ(ProcessExitCode(*sleeper), 3);

  // A program that had ended and was reaped before its watch began.
  std::optional<qint64> quick = StartProgram(QStandardPaths::findExecutable("true"));
  ASSERT_TRUE(quick);
  EXPECT_EQ(WaitForProcessExit(*quick), 0);
  ProcessExitWatch late(*quick);
  EXPECT_TRUE(late.Ended());
  EXPECT_TRUE(late.WaitForEnd(kLongLimitMs));
}

TEST_F(ProcessTest, ProgramsThatCannotRunAreNotStarted) {
  QString plain = scratch_.file("not-a-program");
  test::WriteFile(plain, "text");
  for (const QString& program : {QString(), scratch_.file("missing"), plain}) {
    EXPECT_FALSE(StartProgram(program)) << program.toStdString();
  }
}

TEST(ProcessIds, TerminateRefusesIdsThatNameNoProcessOfTheUser) {
  // 0 and -1 would reach whole process groups or every process of the user.
  for (qint64 pid : {qint64(0), qint64(-1), qint64(-2)}) {
    EXPECT_FALSE(TerminateProcessById(pid, 0)) << pid;
  }
  // A process of another user, when one can be found (as root there is none).
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    std::optional<ProcessEntry> process = ReadProcessEntry(entry.toLongLong());
    if (!process || process->ownerUid == ::getuid() || process->zombie) continue;
    EXPECT_FALSE(TerminateProcessById(process->pid, 0)) << process->pid;
    EXPECT_TRUE(process->names.isEmpty()) << "its names are not read";
    break;
  }
}

}  // namespace
}  // namespace vm
