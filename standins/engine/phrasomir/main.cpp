// Phrasomir: the local word-bank program. Started by the look-up window with
// one argument, the query (an English word, "," and a code), it writes its
// answer into the output file tmpwbank.txt of its own folder (system code
// page, CR LF: a title line, then one item a line) and names that file's full
// path under `collocationListHtm` in the exchange file registry.set there.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "standins/engine/WordBank.h"
#include "startup/SetFileLines.h"
#include "startup/SettingsFile.h"

namespace {

enum ExitCode { kAnswered = 0, kNothingToDo = 1, kCannotWrite = 2 };

// Named tmp*.* so that the program's close procedure clears one left over.
const QString kOutputFile = QStringLiteral("tmpwbank.txt");

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    err << "phrasomir: usage: Phrasomir <word>,<code>\n";
    return kNothingToDo;
  }
  const QString folder = vm::ProgramFolder();
  const QString exchangeFile = vm::JoinPath(folder, QStringLiteral("registry.set"));
  if (!vm::FileExists(exchangeFile)) {
    err << "phrasomir: no registry.set in " << folder << "\n";
    return kNothingToDo;
  }

  // A query given in pieces (a phrase with blanks) is one query.
  const vm::engine::WordBankAnswer answer = vm::engine::LookUpWordBank(args.mid(1).join(' '));
  const QString output = vm::JoinPath(folder, kOutputFile);
  if (!vm::WriteFileAtomic(output, vm::EncodeSetFileLines(QStringList{answer.title} + answer.items),
                           0600, vm::FileDurability::Scratch)) {
    err << "phrasomir: cannot write " << output << "\n";
    return kCannotWrite;
  }
  vm::ReadWriteSetFile(exchangeFile, "W", "collocationListHtm", output);
  return kAnswered;
}
