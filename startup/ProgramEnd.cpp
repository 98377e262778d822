#include "startup/ProgramEnd.h"

#include <QCoreApplication>

namespace vm {
namespace {

ProgramEndHandler& installedHandler() {
  static ProgramEndHandler handler;
  return handler;
}

}  // namespace

void SetProgramEndHandler(ProgramEndHandler handler) { installedHandler() = std::move(handler); }

void EndProgramNow() {
  if (installedHandler()) {
    installedHandler()();
  } else if (QCoreApplication::instance()) {
    QCoreApplication::exit(0);
  }
}

}  // namespace vm
