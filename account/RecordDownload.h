#pragma once
#include <QtGlobal>
#include <optional>

namespace vm {

class Database;

// How far a download may go before it gives up: a server that keeps naming
// further pages must not hold the learner's run for ever.
struct DownloadLimits {
  int pages = 20000;        // requests of the three tables together
  int milliseconds = 900000;  // from the first request
};

// The largest page of a download the program takes (8 MB): several times the
// largest page a server of ours sends, and small enough that storing one
// keeps the program far below 300 MB. A larger reply fails the request.
inline constexpr qint64 kMostDownloadPageBytes = qint64(8) << 20;

// The download phase of a full run: wipes oksentence, errsentence and essay
// and fetches the account's copy again from ServerUrlRoot +
// "p_sync_client_new.asp" (fields `tp`, `pno` UserPno, `frompno` SyncPno,
// `lastid`), table by table (ok, err, essay) and page by page, writing every
// reply to debug.log. The wipe and every downloaded row are one transaction:
// unless every table has arrived up to its "FINISH", the old rows stay as
// they were. Answers the number of rows downloaded, or no value when the
// download gave up (then debug.log ends with a line that says why).
//
// A page is taken only once it ends with "LASTID:" or "FINISH", so a page
// asked for again never adds its rows twice. The download gives up after
// three such pages in a row, at a record that cannot be read (its fields
// counted from both ends, ReadDownloadPage), at a "LASTID:" that is not
// greater than the last one, at a failed request (a page over
// kMostDownloadPageBytes among them), past `limits`, and once the request
// budget in force is spent: the time of storing the pages counts too
// (ChargedWork), so the start-up's quiet run ends within its budget.
// Downloaded rows carry upload 'Y', sentences a new record id. Before the
// wipe the database as it was is kept beside it (KeepDatabaseBeforeDownload)
// and, once the download has replaced the tables, debug.log names the copy
// (a download given up replaced nothing and removes it); when it cannot be
// kept nothing is wiped.
std::optional<int> DownloadAllRecords(Database& db, const DownloadLimits& limits = {});

}  // namespace vm
