#include "tests/checking/EngineScripts.h"

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "startup/AppState.h"

namespace vm::test {

QString WriteExchangeCommand(const QStringList& lines) {
  QString command = "printf '%s\\r\\n' '**settings for Lexomir='";
  for (const QString& line : lines) command += " '" + line + "'";
  return command + " > registry.tmp && mv registry.tmp registry.set\n";
}

QString WritePageCommand(const QString& name) {
  return "printf '\\r\\n<html><body>page</body></html>' > " + name + "\n";
}

QString WaitForFileCommand(const QString& name) {
  return "i=0; while [ ! -e " + name + " ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n";
}

bool InstallRealEngine() {
  const std::optional<QByteArray> program = ReadFileBytes(QStringLiteral(LEXOMIR2_PROGRAM));
  return program && WriteFileAtomic(App().env.EngineFolder + kTestEngine, *program, 0700);
}

bool InstallScriptEngine(const QString& commands) {
  const QString script = "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\n" + commands;
  return WriteFileAtomic(App().env.EngineFolder + kTestEngine, script.toUtf8(), 0700);
}

void EndTestEngines() {
  for (const ProcessEntry& process : UserProcesses()) {
    if (ProcessNameMatches(process.names, kTestEngine)) TerminateProcessById(process.pid, 0);
  }
}

}  // namespace vm::test
