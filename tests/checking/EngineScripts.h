#pragma once
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace vm::test {

// The name under which the tests install their engines in the engine folder:
// not "lexomir2", so no engine of anybody else is ever ended by a test, and
// one of this test process's own. The client ends a running engine by its
// name before it starts one, and ctest runs many tests side by side: a
// shared name would let one test end another's engine in mid-check. No such
// name ends with another one (engines are found by the end of their name).
inline const QString kTestEngine = QStringLiteral("lxm%1t").arg(::getpid());

// Shell commands for a stand-in engine script (run in the engine folder).
// Replaces the exchange file with these lines (no "'" in them).
QString WriteExchangeCommand(const QStringList& lines);
// Writes a result page file of the engine (two leading bytes, then the page).
QString WritePageCommand(const QString& name);
// Waits until the file `name` appears (at most ten seconds).
QString WaitForFileCommand(const QString& name);

// Installs the real engine program, or a script engine with `commands`.
bool InstallRealEngine();
bool InstallScriptEngine(const QString& commands);

// Ends the test engines that still run, each by its process id.
void EndTestEngines();

}  // namespace vm::test
