#include <QCoreApplication>
#include <cstdio>

#include "platform/Files.h"
#include "startup/AppState.h"

// Velmora's entry point. The windows arrive with the start-up sequence; until
// then the program prepares its base folder and reports where it lives.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vm::App().env.BaseFolder = vm::ResolveBaseFolder();
  std::printf("Velmora: base folder %s\n", qPrintable(vm::App().env.BaseFolder));
  return 0;
}
