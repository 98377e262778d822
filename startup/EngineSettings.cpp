/*
 * Rebuilds the text of registry.set whole and swaps it in, rather than editing lines in place. An
 * action string picks one of two rewrites: a fixed list of keys, or the current lines read back
 * and put under a single header. A new check runs the first of these and then sets one key in the
 * result.
 */
#include "startup/EngineSettings.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/SetFileLines.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// The reset content, in the order the engine programs know it.
const QStringList kResetLines = {
    QStringLiteral("col_suggestion=0"), QStringLiteral("collocationListHtm="),
    QStringLiteral("errcode=0"),        QStringLiteral("findMistake=0"),
    QStringLiteral("qcode=0"),          QStringLiteral("sentence=0"),
    QStringLiteral("htm4chk="),         QStringLiteral("synChk="),
    QStringLiteral("coursePath="),
};

// Any line holding this is a header line (the header from its eighth character on).
const QString kHeaderTail = kEngineSettingsHeader.mid(7);

bool resetFile(const QString& file) {
  return WriteFileAtomic(file, EncodeSetFileLines(QStringList{kEngineSettingsHeader} + kResetLines),
                         0600, FileDurability::Scratch);
}

bool rewriteHeaderFirst(const QString& file, const QString& workFile) {
  QStringList lines{kEngineSettingsHeader};
  for (const QString& line : ReadSetFileLines(file)) {
    const QString trimmed = TrimBlanks(line);
    // The tail is "ngs for Lexomir=", so a header whose first seven characters are damaged is
    // dropped as well and cannot stay below the fresh one.
    if (trimmed.isEmpty() || line.contains(kHeaderTail)) continue;
    lines << trimmed;
  }
  // The work file is complete before it replaces the exchange file in one rename.
  if (!WriteFileAtomic(workFile, EncodeSetFileLines(lines), 0600, FileDurability::Scratch))
    return false;
  if (std::rename(QFile::encodeName(workFile).constData(), QFile::encodeName(file).constData()) ==
      0)
    return true;
  // The exchange file still has its old content here; only the unused work file has to go.
  QFile::remove(workFile);
  return false;
}

}  // namespace

bool IsEngineExchangeFile(const QString& path) {
  return QFileInfo(path).fileName() == QLatin1String("registry.set");
}

bool RewriteEngineSettings(const QString& action) {
  const QString folder = App().env.EngineFolder;
  const QString file = JoinPath(folder, QStringLiteral("registry.set"));
  if (action == QLatin1String("RESET")) return resetFile(file);
  if (action == QLatin1String("REWRITE_LINE1"))
    return rewriteHeaderFirst(file, JoinPath(folder, QStringLiteral("registry_w.set")));
  // An unknown action counts as success.
  return true;
}

bool ResetEngineSettingsFor(const QString& sentence) {
  // The reset must come first, because it puts sentence back to 0 and would wipe out a sentence
  // written earlier.
  return RewriteEngineSettings("RESET") &&
         WriteSetFileKey(App().env.EngineSettingsFile, QStringLiteral("sentence"), sentence);
}

}  // namespace vm
