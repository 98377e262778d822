// Build step: writes the engine's error catalogue err4list.mdb.
// Usage: make_err4list <schema.sql> <err4list.mdb>
#include <QCoreApplication>
#include <QTextStream>

#include "platform/Files.h"
#include "standins/engine/ErrorCatalogueFile.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The program's own name counts as the first argument, so two paths make three. Wrong usage
  // exits with 2, a failed read or write with 1; any status but 0 tells the build that the step
  // failed.
  if (args.size() != 3) {
    QTextStream(stderr) << "usage: make_err4list <schema.sql> <err4list.mdb>\n";
    return 2;
  }
  const std::optional<QByteArray> schema = vm::ReadFileBytes(args[1]);
  if (!schema) {
    QTextStream(stderr) << "cannot read " << args[1] << "\n";
    return 1;
  }
  if (!vm::engine::WriteErrorCatalogueFile(args[2], QString::fromUtf8(*schema))) {
    QTextStream(stderr) << "cannot write " << args[2] << "\n";
    return 1;
  }
  return 0;
}
