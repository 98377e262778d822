#include <QApplication>

#include "startup/StartupSequence.h"
#include "startup/ui/AppWiring.h"

// Velmora's entry point: the start-up sequence with the program's windows,
// then the event loop for as long as the program runs.
int main(int argc, char** argv) {
  if (!vm::PrepareBeforeApplication()) return 1;
  QApplication app(argc, argv);
  vm::InstallWindowServices();

  // Holds the single-instance lock for the program's life.
  vm::StartupSequence startup(vm::WindowStartupSeams());
  if (startup.Run(app.arguments().mid(1)) != vm::StartupOutcome::Running) return 0;
  if (vm::ProgramEndRequested()) return 0;
  return vm::RunProgramLoop();
}
