#pragma once
#include <QString>
#include <array>
#include <vector>

namespace vm {

// The three record tables a synchronisation run carries, with the statements
// each step runs on them. Every statement is fixed text; values are bound.
// In SyncTable::insertFields: the value is a new record id (NewRecordId).
inline constexpr int kNewRecordId = -1;

// How a downloaded record of a table is laid out: `fieldCount` fields joined
// by `separator`, of which only the free text `freeField` may hold the
// separator itself (a learner's sentence with "#", a topic with "||"). The
// fields before it are counted from the start, those after it from the end.
struct RecordLayout {
  QString separator;
  int fieldCount = 0;
  int freeField = 0;
  int dateField = 0;
};

struct SyncTable {
  QString name;  // the table of the learner's database
  QString word;  // `tp` of the download request: "ok", "err", "essay"
  // The rows waiting for the server ('N' new, 'D' deleted), in the order
  // they were stored: rowid, upload, the row's own id (sent as rid), then
  // the columns of the form values err, s, d (the date), es, ess and, joined
  // by "<@>", ht.
  QString pendingRowsSql;
  // Posted 'N' rows (by rowid, "%1" the list of their placeholders) are on
  // the server now; posted 'D' rows are gone on the server too.
  QString markUploadedSql;
  QString deletePostedSql;
  QString wipeSql;
  QString insertSql;  // a downloaded record, its values bound in this order:
  // the record field for each value of insertSql, kNewRecordId for a fresh
  // local id; the date field is turned into the stored date form.
  std::vector<int> insertFields;
  RecordLayout layout;  // of a downloaded record
  // The texts a download may bring back with "?" (KeptTexts): the local
  // rows' day, code and texts, and the record fields of the code (none: -1)
  // and of those texts.
  QString localTextsSql;
  int codeField = -1;
  std::vector<int> textFields;
  QString uploadDetail;
  // Shown while a table's rows go in several posts, with the rows confirmed
  // and the rows pending (%1/%2).
  QString uploadProgressDetail;
  QString deleteDetail;
  QString downloadDetail;
};

const SyncTable& CorrectSentenceTable();
const SyncTable& WrongSentenceTable();
const SyncTable& EssayTable();

// The upload posts errsentence, oksentence, essay; the wipe deletes in the
// same order; the download fetches ok, err, essay.
std::array<const SyncTable*, 3> UploadOrder();
std::array<const SyncTable*, 3> DownloadOrder();

}  // namespace vm
