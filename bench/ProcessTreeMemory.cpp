#include "bench/ProcessTreeMemory.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

namespace vm::bench {
namespace {

// The parent of a process, from /proc/<pid>/stat (the field after the
// name in parentheses, which may itself hold blanks and parentheses).
qint64 parentOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = line.mid(close + 2).split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

double residentMb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  }
  return 0;
}

}  // namespace

double ProcessTreeResidentMb(qint64 root) {
  QHash<qint64, QList<qint64>> children;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString& entry : entries) {
    bool isPid = false;
    const qint64 pid = entry.toLongLong(&isPid);
    if (isPid) children[parentOf(pid)].append(pid);
  }
  double total = 0;
  QList<qint64> pending{root};
  while (!pending.isEmpty()) {
    const qint64 pid = pending.takeLast();
    total += residentMb(pid);
    pending += children.value(pid);
  }
  return total;
}

double OwnProcessTreeResidentMb() { return ProcessTreeResidentMb(::getpid()); }

}  // namespace vm::bench
