#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vm {

// One entry of the process list, read from /proc.
struct ProcessEntry {
  qint64 pid = 0;
  uint ownerUid = 0;    // the real user id of the process
  bool zombie = false;  // ended and waiting to be reaped (or being torn down)
  QStringList names;    // executable names the process is known by
};

// Reads one process; empty when it does not exist (any more).
// The names are the file name of its executable and, when it differs, the
// name it was started under (a link or a script); a name the kernel cut to
// 15 characters is completed from the command line or left out.
std::optional<ProcessEntry> ReadProcessEntry(qint64 pid);

// The processes of the current user that have not ended: a zombie does not
// count, and processes of other users are never looked at further.
std::vector<ProcessEntry> UserProcesses();

// Calls `visit` for each process of the current user that has not ended and
// matches the program name (ProcessNameMatches), in the order of the process
// list, until `visit` answers false. Of every other process only its short
// name and its program file's name are read, so a walk over a machine full of
// processes stays short.
void ForEachMatchingProcess(const QString& programName,
                            const std::function<bool(const ProcessEntry&)>& visit);

// The name match of the process services: a process matches when one of its
// names, in lower case, ends with the program name in lower case. Program
// files here carry no ".exe", so a given name ending in ".exe" also matches
// without it. An empty program name matches nothing.
bool ProcessNameMatches(const QStringList& names, const QString& programName);

}  // namespace vm
