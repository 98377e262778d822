#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <climits>

#include "platform/Files.h"

namespace vm {
namespace {

// The kernel keeps at most this many characters of a process name (comm).
constexpr int kCommLength = 15;

// "/proc/<pid>/<item>", as the bytes a system call takes. The walk over the
// process list builds and reads these paths for every process of the
// machine, so they stay plain bytes and plain system calls.
QByteArray ProcPathBytes(qint64 pid, const char* item) {
  return "/proc/" + QByteArray::number(pid) + '/' + item;
}

QString ProcPath(qint64 pid, const char* item) {
  return QFile::decodeName(ProcPathBytes(pid, item));
}

QString ExecutableFileName(qint64 pid) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(ProcPathBytes(pid, "exe").constData(), target, sizeof target - 1);
  if (n <= 0) return QString();
  QByteArray path(target, n);
  // A program whose file was replaced while it runs (an update) still runs.
  const QByteArray deleted = " (deleted)";
  if (path.endsWith(deleted)) path.chop(deleted.size());
  return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

// Up to `limit` bytes of a file of /proc, read with plain system calls; empty
// when it cannot be read.
QByteArray ReadProcBytes(qint64 pid, const char* item, int limit) {
  const int fd = ::open(ProcPathBytes(pid, item).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return QByteArray();
  QByteArray bytes(limit, Qt::Uninitialized);
  const ssize_t n = ::read(fd, bytes.data(), static_cast<size_t>(limit));
  ::close(fd);
  bytes.resize(n > 0 ? n : 0);
  return bytes;
}

// The name the process was started under. The kernel keeps its first 15
// bytes (comm), unless the process renamed itself (its own threads may show
// longer names, which are whole); a cut name is completed by the file name
// of the first command-line word when that word begins with it, and is left
// out (empty) otherwise.
QString StartedName(qint64 pid) {
  const QByteArray comm = ReadProcBytes(pid, "comm", 64).trimmed();
  const QString name = QFile::decodeName(comm);
  if (comm.size() != kCommLength) return name;
  const QByteArray cmdline = ReadProcBytes(pid, "cmdline", PATH_MAX);
  QByteArray first = cmdline.left(cmdline.indexOf('\0'));
  first = first.mid(first.lastIndexOf('/') + 1);
  const QString completed = QFile::decodeName(first);
  return completed.startsWith(name) ? completed : QString();
}

// The lower-case endings that make a name match the program name (see
// ProcessNameMatches): the name itself and, for a name given with ".exe",
// the name without it.
QStringList WantedEndings(const QString& programName) {
  if (programName.isEmpty()) return {};
  QStringList wanted{programName.toLower()};
  const QString exe = QStringLiteral(".exe");
  if (wanted[0].endsWith(exe) && wanted[0].size() > exe.size()) {
    wanted << wanted[0].chopped(exe.size());
  }
  return wanted;
}

bool EndsWithAny(const QString& name, const QStringList& wanted) {
  if (name.isEmpty()) return false;
  const QString lower = name.toLower();
  for (const QString& want : wanted) {
    if (lower.endsWith(want)) return true;
  }
  return false;
}

}  // namespace

std::optional<ProcessEntry> ReadProcessEntry(qint64 pid) {
  if (pid <= 0) return std::nullopt;
  std::optional<QByteArray> status = ReadFileBytes(ProcPath(pid, "status"));
  if (!status || status->isEmpty()) return std::nullopt;
  ProcessEntry entry;
  entry.pid = pid;
  bool haveUid = false;
  for (const QByteArray& line : status->split('\n')) {
    if (line.startsWith("State:")) {
      QByteArray state = line.mid(6).trimmed();
      entry.zombie = state.startsWith('Z') || state.startsWith('X');
    } else if (line.startsWith("Uid:")) {
      QList<QByteArray> ids = line.mid(4).simplified().split(' ');
      entry.ownerUid = ids.value(0).toUInt(&haveUid);
    }
  }
  if (!haveUid) return std::nullopt;
  if (entry.ownerUid != ::getuid() || entry.zombie) return entry;
  for (const QString& name : {ExecutableFileName(pid), StartedName(pid)}) {
    if (!name.isEmpty() && !entry.names.contains(name)) entry.names << name;
  }
  return entry;
}

std::vector<ProcessEntry> UserProcesses() {
  std::vector<ProcessEntry> processes;
  DIR* proc = ::opendir("/proc");
  if (!proc) return processes;
  while (dirent* item = ::readdir(proc)) {
    bool numeric = false;
    qint64 pid = QByteArray(item->d_name).toLongLong(&numeric);
    if (!numeric) continue;
    std::optional<ProcessEntry> entry = ReadProcessEntry(pid);
    if (entry && entry->ownerUid == ::getuid() && !entry->zombie) {
      processes.push_back(std::move(*entry));
    }
  }
  ::closedir(proc);
  return processes;
}

void ForEachMatchingProcess(const QString& programName,
                            const std::function<bool(const ProcessEntry&)>& visit) {
  const QStringList wanted = WantedEndings(programName);
  if (wanted.isEmpty()) return;
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  while (dirent* item = ::readdir(proc)) {
    bool numeric = false;
    const qint64 pid = QByteArray(item->d_name).toLongLong(&numeric);
    if (!numeric) continue;
    // The names first, which cost least to read; the owner and state only of
    // a process that matches. (A process of another user shows no program
    // file, and its started name alone may match: its entry then tells.)
    if (!EndsWithAny(StartedName(pid), wanted) && !EndsWithAny(ExecutableFileName(pid), wanted))
      continue;
    const std::optional<ProcessEntry> entry = ReadProcessEntry(pid);
    if (!entry || entry->ownerUid != ::getuid() || entry->zombie) continue;
    if (ProcessNameMatches(entry->names, programName) && !visit(*entry)) break;
  }
  ::closedir(proc);
}

bool ProcessNameMatches(const QStringList& names, const QString& programName) {
  const QStringList wanted = WantedEndings(programName);
  for (const QString& name : names) {
    if (EndsWithAny(name, wanted)) return true;
  }
  return false;
}

}  // namespace vm
