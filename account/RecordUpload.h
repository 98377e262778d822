#pragma once

namespace vm {

class Database;
struct SyncTable;

// What the upload of one table came to.
enum class TableUpload {
  NothingPending,  // no 'N' or 'D' row: nothing was posted
  Confirmed,       // the server confirmed every post; the posted rows are marked
  NotConfirmed,    // a post was not confirmed (failure, refusal): its rows and
                   // the rows after it are as they were
  Unreadable,      // the table could not be read or marked
};

struct TableUploadResult {
  TableUpload outcome = TableUpload::NothingPending;
  int confirmedRows = 0;  // rows the server confirmed (and now marked)
};

// Posts the table's 'N' and 'D' rows to ServerUrlRoot + "p_update_err_rec.asp"
// in bounded posts (SplitUploadBatches; fields as BuildUploadFields gives
// them), as UTF-8 forms: the page reads them so, and the learner's texts may
// hold characters Big5 cannot. Only a reply beginning "OK" tells that the
// server holds a post's rows: then, in one transaction, exactly those rows
// change ('N' becomes 'Y', 'D' is deleted). The first post without that reply
// ends the table's upload, its rows and those after it keeping their flags for
// the next run, so no row is marked as on the server when it never arrived.
// While a table needs several posts, the wait box shows how far it is.
TableUploadResult UploadTable(Database& db, const SyncTable& table);

struct UploadPhaseResult {
  bool complete = true;   // every table's pending rows are on the server
  int confirmedRows = 0;  // rows the server confirmed in this phase
};

// The upload phase of a run: the tables in UploadOrder, each announced by its
// detail line (when ShowDetailMessage is on). A table whose upload failed ends
// the phase: the rest waits for the next run.
UploadPhaseResult UploadPendingRows(Database& db);

}  // namespace vm
