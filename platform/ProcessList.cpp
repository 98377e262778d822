#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <climits>

#include "platform/Files.h"

namespace vm {
namespace {

// The kernel keeps at most this many characters of a process name (comm).
constexpr int kCommLength = 15;

QString ProcPath(qint64 pid, const char* item) {
  return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(item));
}

QString ExecutableFileName(qint64 pid) {
  char target[PATH_MAX];
  QByteArray link = QFile::encodeName(ProcPath(pid, "exe"));
  ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
  if (n <= 0) return QString();
  QString path = QFile::decodeName(QByteArray(target, n));
  // A program whose file was replaced while it runs (an update) still runs.
  const QString deleted = QStringLiteral(" (deleted)");
  if (path.endsWith(deleted)) path.chop(deleted.size());
  return QFileInfo(path).fileName();
}

// The kernel's name of the process (comm): the first 15 characters of the
// name it was started under, unless it renamed itself. Read with plain system
// calls: the walk reads it for every process of the machine.
QString ShortName(qint64 pid) {
  const QByteArray path = QFile::encodeName(ProcPath(pid, "comm"));
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return QString();
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  if (n <= 0) return QString();
  return QFile::decodeName(QByteArray(text, n).trimmed());
}

// False only when the process cannot match the program name whatever else
// is read of it: its names are its program file's name and the name it was
// started under, which is its short name unless the kernel cut that.
bool MayMatch(qint64 pid, const QString& programName) {
  const QString shortName = ShortName(pid);
  if (shortName.size() >= kCommLength) return true;
  return ProcessNameMatches({shortName, ExecutableFileName(pid)}, programName);
}

// The name the process was started under. The kernel cuts it to 15
// characters; then the file name of the first command-line word completes it
// when that word begins with the cut name.
QString StartedName(qint64 pid) {
  std::optional<QByteArray> comm = ReadFileBytes(ProcPath(pid, "comm"));
  if (!comm) return QString();
  QString name = QFile::decodeName(comm->trimmed());
  if (name.size() < kCommLength) return name;
  std::optional<QByteArray> cmdline = ReadFileBytes(ProcPath(pid, "cmdline"));
  if (!cmdline) return QString();
  QString first = QFileInfo(QFile::decodeName(cmdline->left(cmdline->indexOf('\0')))).fileName();
  return first.startsWith(name) ? first : QString();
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
  if (programName.isEmpty()) return;
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  while (dirent* item = ::readdir(proc)) {
    bool numeric = false;
    const qint64 pid = QByteArray(item->d_name).toLongLong(&numeric);
    if (!numeric || !MayMatch(pid, programName)) continue;
    const std::optional<ProcessEntry> entry = ReadProcessEntry(pid);
    if (!entry || entry->ownerUid != ::getuid() || entry->zombie) continue;
    if (ProcessNameMatches(entry->names, programName) && !visit(*entry)) break;
  }
  ::closedir(proc);
}

bool ProcessNameMatches(const QStringList& names, const QString& programName) {
  if (programName.isEmpty()) return false;
  QStringList wanted{programName.toLower()};
  const QString exe = QStringLiteral(".exe");
  if (wanted[0].endsWith(exe) && wanted[0].size() > exe.size()) {
    wanted << wanted[0].chopped(exe.size());
  }
  for (const QString& name : names) {
    QString lower = name.toLower();
    for (const QString& want : wanted) {
      if (lower.endsWith(want)) return true;
    }
  }
  return false;
}

}  // namespace vm
