#pragma once
#include <QHash>
#include <QString>
#include <optional>

namespace vm {

class Database;

// How an import run (the empty mode) ended, and so which message ends it.
enum class ImportOutcome {
  Imported,      // records this computer did not hold arrived: message 50
  NothingFound,  // the download brought nothing new: message 5001
  Failed,        // no download (offline, rows still pending, it gave up): message 1
};

// The message box that ends the import: its id and caption kind (icon 1,
// button "OK").
struct ImportMessage {
  QString id;
  QString captionKind;
};
ImportMessage ImportOutcomeMessage(ImportOutcome outcome);

// The records of the three local tables, counted by what the learner sees of
// them (a sentence with its kind, code, date and essay place; an essay by its
// id), so that the rows before and after a download can be compared whatever
// local ids the download gave them. No value when a table cannot be read.
using RecordTally = QHash<QString, int>;
std::optional<RecordTally> TallyLocalRecords(Database& db);

// How many records of `after` were not in `before` (a record held twice
// counts twice).
int RecordsNotIn(const RecordTally& before, const RecordTally& after);

}  // namespace vm
