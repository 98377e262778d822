#pragma once

namespace vm {

class Database;
struct SyncTable;

// What the upload of one table came to.
enum class TableUpload {
  NothingPending,  // no 'N' or 'D' row: nothing was posted
  Confirmed,       // the server confirmed; the posted rows are marked
  NotConfirmed,    // no confirmation (failure, refusal): every row as it was
  Unreadable,      // the table could not be read or marked
};

// Posts the table's 'N' and 'D' rows in one request to ServerUrlRoot +
// "p_update_err_rec.asp" (fields as BuildUploadFields gives them), as a UTF-8
// form: the page reads it so, and the learner's texts may hold characters
// Big5 cannot. Only a reply beginning "OK" tells that the server holds them:
// then, in one transaction, exactly the posted rows change ('N' becomes 'Y',
// 'D' is deleted). Without that reply every row keeps its flag and goes with
// the next run, so no row is marked as on the server when it never arrived.
TableUpload UploadTable(Database& db, const SyncTable& table);

}  // namespace vm
