// updater: downloads a new version of Velmora (or of its engine), checks its
// signature, installs it and starts Velmora again. Velmora starts it with the
// argument vector {mode word, update host}; without arguments it ends at once.
#include <unistd.h>

#include <QApplication>
#include <QDateTime>

#include "platform/Files.h"
#include "platform/Process.h"
#include "updater/UpdateProcedure.h"
#include "updater/UpdatePublicKey.h"
#include "updater/ui/UpdateWindow.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QString baseFolder = vm::ResolveBaseFolder();
  // Every start, with arguments or without, first finishes an install that
  // a kill interrupted.
  vm::RecoverInstallFolders(baseFolder, vm::ProgramFolder());
  const auto values =
      vm::ReadUpdaterCommandLine(arguments, baseFolder, QDateTime::currentDateTime());
  if (!values) return 0;

  // The window places itself, so it runs on X11 (or XWayland) where it can.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("updater"));

  vm::UpdateWindow window;
  window.Load(*values);
  vm::UpdateSeams seams;
  seams.ownFolder = vm::ProgramFolder();
  seams.publicKey = vm::DefaultUpdatePublicKey();
  // The product starts in the root folder, as from a fresh desktop.
  seams.start = [](const QString& program, const QStringList& args) {
    if (::chdir("/") != 0) {
      // The working folder stays as it was; the product does not depend on it.
    }
    return vm::StartProgram(program, args).has_value();
  };
  vm::UpdateProcedure procedure(*values, window, seams);
  window.SetCancelRequest([&procedure] { procedure.EchoCancelRequest(); });
  procedure.DownloadUpdate();
  return 0;
}
