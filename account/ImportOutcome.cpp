/*
 * Chooses the message for the end of an import and measures what a download brought: a tally taken
 * before it and one taken after go to RecordsNotIn, which sums the growth.
 */
#include "account/ImportOutcome.h"

#include <QStringList>

#include "platform/Database.h"

namespace vm {

ImportMessage ImportOutcomeMessage(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Imported:
      return {"50", "4"};
    case ImportOutcome::NothingFound:
      return {"5001", "4"};
    case ImportOutcome::Failed:
      break;
  }
  return {"1", "1"};
}

std::optional<RecordTally> TallyLocalRecords(Database& db) {
  static const QStringList kQueries{
      "SELECT 'ok', '', sentence, sDate, essayId, essaySId FROM oksentence",
      "SELECT 'err', errcode, sentence, sDate, essayId, essaySId FROM errsentence",
      "SELECT 'essay', essayId FROM essay"};
  RecordTally tally;
  for (const QString& sql : kQueries) {
    const QueryResult result = db.Query(sql);
    // A partial tally would falsify the comparison, so one failed query gives no value at all.
    if (!result.ok) return std::nullopt;
    for (const QVariantList& row : result.rows) {
      QStringList key;
      for (const QVariant& value : row) key << value.toString();
      ++tally[key.join(QChar(0x1F))];
    }
  }
  return tally;
}

int RecordsNotIn(const RecordTally& before, const RecordTally& after) {
  int added = 0;
  // Counts that shrank add nothing, so a lost record cannot hide a new one: 1 before and 3 after
  // adds 2, 3 before and 1 after adds 0.
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    added += std::max(0, it.value() - before.value(it.key()));
  return added;
}

}  // namespace vm
