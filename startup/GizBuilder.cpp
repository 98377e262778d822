// Build tool: packs one ".giz" archive of the installation.
//
//   vm_gizbuild <archive.giz> NAME=SOURCE...
//
// NAME is the path inside the archive. SOURCE is a file to take as it stands,
// or "schema:<file.sql>" for an empty SQLite database made from that schema.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/Files.h"

namespace {

constexpr char kSchemaPrefix[] = "schema:";

std::optional<QByteArray> databaseFromSchema(const QString& schemaPath, const QTemporaryDir& work,
                                             int serial) {
  const QString path = work.filePath(QString("db%1.sqlite").arg(serial));
  if (!vm::CreateDatabaseFromSchema(path, schemaPath)) return std::nullopt;
  return vm::ReadFileBytes(path);
}

int fail(const QString& message) {
  std::fprintf(stderr, "vm_gizbuild: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return fail("usage: vm_gizbuild <archive.giz> NAME=SOURCE...");
  QString output = args.takeFirst();
  QTemporaryDir work;
  std::vector<vm::ArchiveEntry> entries;
  for (const QString& arg : args) {
    qsizetype eq = arg.indexOf('=');
    if (eq <= 0) return fail("not NAME=SOURCE: " + arg);
    vm::ArchiveEntry entry;
    entry.name = arg.left(eq);
    QString source = arg.mid(eq + 1);
    std::optional<QByteArray> data;
    if (source.startsWith(kSchemaPrefix)) {
      data =
          databaseFromSchema(source.mid(int(sizeof(kSchemaPrefix)) - 1), work, int(entries.size()));
    } else {
      data = vm::ReadFileBytes(source);
      if (QFileInfo(source).permissions() & QFileDevice::ExeOwner) entry.mode = 0755;
    }
    if (!data) return fail("cannot read " + source);
    entry.data = *data;
    entries.push_back(entry);
  }
  QDir().mkpath(QFileInfo(output).absolutePath());
  vm::ArchiveResult written = vm::WriteArchive(output, entries);
  return written.ok ? 0 : fail(written.error);
}
