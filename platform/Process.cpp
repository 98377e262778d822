#include "platform/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <map>
#include <vector>

#include "platform/Files.h"
#include "platform/ProcessList.h"
#include "platform/WaitUntil.h"

extern char** environ;

namespace vm {
namespace {

// What the program knows of a child it started.
struct Child {
  std::optional<int> exitCode;           // set once reaped
  std::optional<int> requestedExitCode;  // set by TerminateProcessById
};

std::map<qint64, Child>& Children() {
  static std::map<qint64, Child> children;
  return children;
}

int ExitCodeOf(int status, const Child& child) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    if (child.requestedExitCode && WTERMSIG(status) == SIGKILL) return *child.requestedExitCode;
    return 128 + WTERMSIG(status);
  }
  return -1;
}

// Collects the exit status of one started child without waiting.
void ReapChild(qint64 pid, Child& child) {
  if (child.exitCode) return;
  int status = 0;
  pid_t got = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (got == pid) {
    child.exitCode = ExitCodeOf(status, child);
  } else if (got < 0 && errno == ECHILD) {
    child.exitCode = -1;  // reaped elsewhere; the code is not known
  }
}

void ReapChildren() {
  for (auto& [pid, child] : Children()) ReapChild(pid, child);
}

// Sends SIGKILL to the process through a process file descriptor, checked
// after it was opened, so that a pid taken over by another process in the
// meantime is never hit.
bool KillCheckedProcess(qint64 pid) {
  int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0 && errno != ENOSYS) return false;
  std::optional<ProcessEntry> entry = ReadProcessEntry(pid);
  bool ours = entry && entry->ownerUid == ::getuid() && !entry->zombie;
  bool ended = false;
  if (ours) {
    ended = fd >= 0 ? ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0
                    : ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
  }
  if (fd >= 0) ::close(fd);
  return ended;
}

class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attr_);
    // The child starts with no blocked signals and default signal actions,
    // whatever this program has set for itself.
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attr_, &none);
    sigset_t all;
    sigfillset(&all);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
    ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace

std::optional<qint64> StartProgram(const QString& program, const QStringList& arguments) {
  ReapChildren();
  // A program under the held base folder is started by the folder's real
  // name: a script's interpreter opens it again by name, after the started
  // program has let go of the folder this program holds open.
  const QString real = RealPathOfHeld(program);
  if (real.isEmpty()) return std::nullopt;
  std::vector<QByteArray> words{QFile::encodeName(real)};
  for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  pid_t pid = 0;
  if (::posix_spawn(&pid, words[0].constData(), nullptr, attributes.get(), argv.data(), environ) !=
      0) {
    return std::nullopt;
  }
  Children()[pid] = Child{};
  return pid;
}

bool RunInstead(const QString& program) {
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (!cmdline.open(QIODevice::ReadOnly)) return false;
  QList<QByteArray> words = cmdline.readAll().split('\0');
  if (!words.isEmpty() && words.last().isEmpty()) words.removeLast();
  if (words.isEmpty()) return false;
  words[0] = QFile::encodeName(program);
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  return false;
}

bool IsProcessRunning(const QString& programName) {
  ReapChildren();
  bool running = false;
  ForEachMatchingProcess(programName, [&running](const ProcessEntry&) {
    running = true;
    return false;  // the first match answers
  });
  return running;
}

bool KillProcessByName(const QString& programName) {
  ReapChildren();
  bool matched = false;
  ForEachMatchingProcess(programName, [&matched](const ProcessEntry& process) {
    matched = true;
    TerminateProcessById(process.pid, 0);
    return true;
  });
  return matched;
}

bool TerminateProcessById(qint64 pid, int exitCode) {
  if (pid <= 0) return false;
  auto child = Children().find(pid);
  if (child != Children().end()) {
    ReapChild(pid, child->second);
    if (child->second.exitCode) return false;
  }
  if (!KillCheckedProcess(pid)) return false;
  if (child != Children().end()) child->second.requestedExitCode = exitCode;
  return true;
}

std::optional<int> ProcessExitCode(qint64 pid) {
  auto child = Children().find(pid);
  if (child != Children().end()) {
    ReapChild(pid, child->second);
    return child->second.exitCode;
  }
  std::optional<ProcessEntry> entry = ReadProcessEntry(pid);
  if (entry && !entry->zombie) return std::nullopt;
  return -1;
}

int WaitForProcessExit(qint64 pid) {
  std::optional<int> code;
  auto ended = [&] {
    code = ProcessExitCode(pid);
    return code.has_value();
  };
  while (!WaitUntil(ended)) {
    ::usleep(10000);  // no application object: there are no events to run
  }
  return *code;
}

}  // namespace vm
