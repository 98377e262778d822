// lexomir2: the local checking engine. Started by the client with one
// argument, "," and the six-digit check code, it checks the sentence of the
// exchange file registry.set in its own folder, writes its result page there
// and puts the result keys into the exchange file.
#include <QCoreApplication>
#include <QTextStream>

#include "checking/EngineCheckCode.h"
#include "platform/Files.h"
#include "standins/engine/ResultPage.h"
#include "standins/engine/SentenceChecker.h"
#include "startup/SettingsFile.h"

namespace {

enum ExitCode { kChecked = 0, kNothingToCheck = 1, kRefused = 2 };

// The check code of the argument ",123456", or an empty text.
QString CheckCodeOf(const QStringList& args) {
  if (args.size() != 2) return QString();
  const QString& arg = args[1];
  const qsizetype comma = arg.indexOf(QChar(','));
  if (comma < 0) return QString();
  return arg.mid(comma + 1).trimmed();
}

QString ListOrZero(const QStringList& items) {
  return items.isEmpty() ? QStringLiteral("0") : items.join(QChar(','));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QString code = CheckCodeOf(app.arguments());
  // A call without this program's check code gets no answer at all: the
  // client then ends its wait as for an engine that did not respond.
  if (!vm::IsValidEngineCheckCode(code)) {
    err << "lexomir2: refused: wrong check code\n";
    return kRefused;
  }
  const QString folder = vm::ProgramFolder();
  const QString exchangeFile = vm::JoinPath(folder, QStringLiteral("registry.set"));
  if (!vm::FileExists(exchangeFile)) {
    err << "lexomir2: no registry.set in " << folder << "\n";
    return kNothingToCheck;
  }
  const QString sentence = vm::ReadWriteSetFile(exchangeFile, "R", "sentence");
  if (sentence.isEmpty()) {
    err << "lexomir2: no sentence to check\n";
    return kNothingToCheck;
  }

  const vm::engine::CheckResult result = vm::engine::CheckSentence(sentence);
  // Pages are named tmp*.htm so that the close procedure clears any left over.
  // Like the exchange file, a page is read once and deleted: it needs no
  // flush to the disk.
  const QString page = vm::JoinPath(folder, "tmp" + code + ".htm");
  const bool pageWritten = vm::WriteFileAtomic(page, vm::engine::ResultPageFileBytes(result), 0600,
                                               vm::FileDurability::Scratch);

  vm::ReadWriteSetFile(exchangeFile, "W", "findMistake", QString::number(result.resultCode()));
  vm::ReadWriteSetFile(exchangeFile, "W", "errcode", result.errorCodeText());
  vm::ReadWriteSetFile(exchangeFile, "W", "sentence", result.markedSentence());
  vm::ReadWriteSetFile(exchangeFile, "W", "col_suggestion", ListOrZero(result.collocations));
  vm::ReadWriteSetFile(exchangeFile, "W", "htm4chk", pageWritten ? page : QStringLiteral("NIL"));
  return kChecked;
}
