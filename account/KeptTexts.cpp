/*
 * Files local texts under the form a download would give them, so that this form can be exchanged
 * for the original. Read simulates the round trip and puts the changed texts in texts_, Add merges
 * another store, and Restore looks up a downloaded text and removes the one it hands out. Read has
 * to run while the tables still hold the local rows.
 */
#include "account/KeptTexts.h"

#include "account/SyncTables.h"
#include "platform/Cp950.h"
#include "platform/Database.h"

namespace vm {
namespace {

const QString kTwoBars = QStringLiteral("||");

// Read and Restore must pass day and code in the same stored form, or the lookup finds nothing.
QString keyOf(const SyncTable& table, const QString& day, const QString& code,
              const QString& returned) {
  return QStringList{table.name, day, code, returned}.join(QChar(0x1F));
}

}  // namespace

QString AsBig5Returns(const QString& text) { return FromCp950(ToCp950(text)); }

QString AsEssayTextReturns(const QString& text) {
  // One pass is not enough for three bars: "a|||b" becomes "a| ||b", then "a| | |b", so the
  // replacing repeats until no pair is left.
  QString returned = AsBig5Returns(text);
  while (returned.contains(kTwoBars)) returned.replace(kTwoBars, QStringLiteral("| |"));
  if (returned.startsWith(QLatin1Char('|'))) returned.prepend(QLatin1Char(' '));
  if (returned.endsWith(QLatin1Char('|'))) returned.append(QLatin1Char(' '));
  return returned;
}

KeptTexts KeptTexts::Read(Database& db) {
  KeptTexts kept;
  for (const SyncTable* table : DownloadOrder()) {
    const QueryResult rows = db.Query(table->localTextsSql);
    for (const QVariantList& columns : rows.rows) {
      const QString day = columns.value(0).toString();
      const QString code = columns.value(1).toString();
      for (int column = 2; column < columns.size(); ++column) {
        const QString text = columns.value(column).toString();
        // An essay's topic comes back without its bars apart, its texts
        // with them.
        const QString big5 = AsBig5Returns(text);
        if (big5 != text) kept.texts_[keyOf(*table, day, code, big5)] << text;
        if (table != &EssayTable()) continue;
        const QString barsApart = AsEssayTextReturns(text);
        // An essay text changed in both ways is filed under both keys.
        if (barsApart != big5) kept.texts_[keyOf(*table, day, code, barsApart)] << text;
      }
    }
  }
  return kept;
}

void KeptTexts::Add(const KeptTexts& other) {
  for (auto text = other.texts_.begin(); text != other.texts_.end(); ++text)
    texts_[text.key()] << text.value();
}

QString KeptTexts::Restore(const SyncTable& table, const QString& day, const QString& code,
                           const QString& text) {
  const bool barsApart = text.contains(QLatin1String("| |")) ||
                         text.startsWith(QLatin1String(" |")) || text.endsWith(QLatin1String("| "));
  if (texts_.isEmpty() || (!text.contains(QLatin1Char('?')) && !barsApart)) return text;
  const auto local = texts_.find(keyOf(table, day, code, text));
  if (local == texts_.end() || local->isEmpty()) return text;
  // Taking the text out lets equal keys give back their texts one by one, in the order they were
  // read.
  return local->takeFirst();
}

}  // namespace vm
