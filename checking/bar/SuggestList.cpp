/*
 * Turns a suggestion list into the rows of the pop-up and translates part-of-speech names into
 * look-up codes and codes into option indexes. SuggestRows is the entry point: it picks the file
 * or the text reader by the list's origin, and both readers build collocation values with
 * GetSuggestParameter. One code table serves both directions, so a code written into a row can be
 * read back when the row is chosen.
 */
#include "checking/bar/SuggestList.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>

#include "checking/EngineFiles.h"
#include "platform/Cp950.h"
#include "startup/AppState.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kNoun = QStringLiteral("名詞");
const QString kVerb = QStringLiteral("動詞");
const QString kAdjective = QStringLiteral("形容詞");
const QString kAdverb = QStringLiteral("副詞");
const QString kPreposition = QStringLiteral("介系詞");

// The names are held by reference, so they must outlive the table; the constants above last as
// long as the program.
struct CodeRow {
  const QString& word;
  const QString& partner;
  const char* code;
  PartOfSpeechOptions options;
};

// Tried in this order; the first row whose names occur in fields 2 and 4
// gives the code.
const std::array<CodeRow, 5>& codeTable() {
  static const std::array<CodeRow, 5> table{{
      {kNoun, kVerb, "CNV", {0, 0}},
      {kNoun, kAdjective, "CNJ", {0, 2}},
      {kNoun, kPreposition, "CNP", {0, 3}},
      {kVerb, kAdverb, "CVM", {1, 1}},
      {kAdjective, kAdverb, "CJM", {2, 1}},
  }};
  return table;
}

// Guards only the upper end; callers pass fixed indexes from 0 up.
QString field(const QStringList& fields, int index) {
  return index < fields.size() ? fields[index] : QString();
}

std::optional<SuggestRow> similarWordRow(const QString& item) {
  const int bar = item.indexOf(QLatin1String("||"));
  if (bar < 0) return std::nullopt;
  const QString value = TrimBlanks(item.left(bar));
  // Text after a second "||" is dropped: "big||large||x" gives the value "big" and the label
  // "large".
  const QString label = TrimBlanks(item.mid(bar + 2).section(QLatin1String("||"), 0, 0));
  if (value.isEmpty() || label.isEmpty()) return std::nullopt;
  return SuggestRow{value, label};
}

}  // namespace

QString GetSuggestParameter(const QString& label) {
  // Traced for "rain 名詞 + 動詞": the fields are "rain", "名詞", "+" and "動詞", and the first row
  // matches, giving "rain,CNV". The "+" is not checked. Empty parts are kept, so a doubled blank
  // shifts the later fields and can leave the label without a code.
  const QStringList fields = label.split(QLatin1Char(' '));
  const QString word = field(fields, 0);
  const QString wordKind = field(fields, 1);
  const QString partnerKind = field(fields, 3);
  for (const CodeRow& row : codeTable()) {
    if (wordKind.contains(row.word) && partnerKind.contains(row.partner)) {
      return word + QLatin1Char(',') + QLatin1String(row.code);
    }
  }
  return QString();
}

QList<SuggestRow> SuggestRowsFromText(const QString& kind, const QString& list) {
  QList<SuggestRow> rows;
  const bool collocations = kind == QLatin1String("COL");
  if (!collocations && kind != QLatin1String("SYN")) return rows;
  for (const QString& raw : list.split(QLatin1Char(','))) {
    const QString item = TrimBlanks(raw);
    if (item.isEmpty()) continue;
    if (collocations) {
      // A label without a code still becomes a visible row; its value is empty, and
      // ChooseSuggestion runs no look-up for it.
      rows.append({GetSuggestParameter(item), item});
    } else if (const std::optional<SuggestRow> row = similarWordRow(item)) {
      rows.append(*row);
    }
  }
  return rows;
}

std::optional<QString> SuggestListFile(const QString& list) {
  const QString engineFolder = App().env.EngineFolder;
  // Only a full path names a file: an item list is never taken for a file
  // of the engine folder by accident.
  if (engineFolder.isEmpty() || !QFileInfo(list).isAbsolute() || !QFile::exists(list)) {
    return std::nullopt;
  }
  return ResolveEngineFile(engineFolder, list);
}

// Deletes the file it is given, even when it could not be opened, so the path should be one that
// SuggestListFile has accepted.
QList<SuggestRow> SuggestRowsFromFile(const QString& path) {
  QList<SuggestRow> rows;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QString text = FromCp950(file.readAll());
    // Closed before the removal below, since Windows refuses to delete a file that is still open.
    file.close();
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
      const QString line = TrimBlanks(QString(raw).remove(QLatin1Char('\r')));
      if (!line.isEmpty()) rows.append({GetSuggestParameter(line), line});
    }
  }
  // A list is shown once; a file that cannot be deleted is left behind.
  QFile::remove(path);
  return rows;
}

QList<SuggestRow> SuggestRows(const QString& kind, const QString& list, SuggestListOrigin origin) {
  // Only the local engine's list may name a file. A list from the web engine is read as items even
  // if it looks like a path, so a server reply cannot cause a local file to be read and deleted.
  if (origin == SuggestListOrigin::LocalEngine) {
    if (const std::optional<QString> file = SuggestListFile(list))
      return SuggestRowsFromFile(*file);
  }
  return SuggestRowsFromText(kind, list);
}

std::optional<PartOfSpeechOptions> OptionsOfCode(const QString& code) {
  // The reverse of GetSuggestParameter: "CJM" gives word 2 and partner 1. The match is exact, so
  // case and stray blanks count.
  for (const CodeRow& row : codeTable()) {
    if (code == QLatin1String(row.code)) return row.options;
  }
  return std::nullopt;
}

}  // namespace vm
