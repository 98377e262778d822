#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// Process services: start a program, watch the process list, end processes.
// Only the processes of the current user are ever looked at or ended; no
// privilege is raised. A process that has ended but not yet been reaped (a
// zombie) does not count as running.

// Starts `program` (a path) with `arguments` as its argument vector, never
// through a shell, so no character of an argument has a special meaning.
// Returns the process id, or empty when the program could not be started.
// Children started here are reaped by the calls below, so none is left as a
// zombie. (Windows' hidden and normal windows make no difference here.)
std::optional<qint64> StartProgram(const QString& program, const QStringList& arguments = {});

// Replaces the running program with `program`, given the arguments this
// process was started with; returns only when it cannot be run.
bool RunInstead(const QString& program);

// True when a running process of the user matches the program name: one of
// its executable names, in lower case, ends with the given name in lower
// case. A name given with ".exe" also matches the program file without it.
bool IsProcessRunning(const QString& programName);

// Asks every running process of the user that matches the program name to
// end at once; true when at least one matched. Does not wait for them to go.
bool KillProcessByName(const QString& programName);

// Ends one process of the current user at once; true when it was ended.
// A process of another user, an ended one or a pid of 0 or below gives false.
// When the process is one the program started, `exitCode` becomes its exit
// code as ProcessExitCode reports it.
bool TerminateProcessById(qint64 pid, int exitCode);

// Empty while the process runs; its exit code once it has ended (reaping it
// when the program started it). A program ended by a signal gives 128 plus
// the signal number; a process that is gone and was not started here gives -1.
std::optional<int> ProcessExitCode(qint64 pid);

// Lets events run until the process has ended and returns its exit code as
// ProcessExitCode gives it. There is no time limit.
int WaitForProcessExit(qint64 pid);

}  // namespace vm
