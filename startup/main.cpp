#include <QApplication>
#include <QStringList>

#include "platform/Files.h"
#include "startup/StartupSequence.h"
#include "startup/ui/AppWiring.h"

namespace {

// The start-up sequence with the program's windows, then the event loop for
// as long as the program runs; the exit code.
int runProgram(const QStringList& arguments) {
  // Holds the single-instance lock for the program's life.
  vm::StartupSequence startup(vm::WindowStartupSeams());
  const vm::StartupOutcome outcome = startup.Run(arguments);
  if (outcome != vm::StartupOutcome::Running) return vm::StartupExitCode(outcome);
  if (vm::ProgramEndRequested()) return 0;
  return vm::RunProgramLoop();
}

}  // namespace

// Velmora's entry point.
int main(int argc, char** argv) {
  // The program's own file is taken first, before anything can replace it.
  vm::ProgramFile();
  if (!vm::PrepareBeforeApplication()) return 1;
  QApplication app(argc, argv);
  vm::InstallWindowServices();
  const int code = runProgram(app.arguments().mid(1));
  // However the program ended, its browser pages go before the application
  // object, and their profile after them.
  vm::ReleaseWindowsAtQuit();
  return code;
}
