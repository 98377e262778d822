#pragma once

namespace vm {

class Database;

// The download phase of a full run: wipes oksentence, errsentence and essay
// and fetches the account's copy again from ServerUrlRoot +
// "p_sync_client_new.asp" (fields `tp`, `pno` UserPno, `frompno` SyncPno,
// `lastid`), table by table (ok, err, essay) and page by page, writing every
// reply to debug.log. The wipe and every downloaded row are one transaction:
// unless every table has arrived up to its "FINISH", the old rows stay as
// they were. Answers whether the downloaded rows replaced them.
//
// A page is taken only once it ends with "LASTID:" or "FINISH", so a page
// asked for again never adds its rows twice; after three such pages in a
// row, a "LASTID:" naming an id already asked for, or a failed request, the
// download gives up. A record with too few fields or without a readable date
// is left out. Downloaded rows carry upload 'Y', sentences a new record id.
bool DownloadAllRecords(Database& db);

}  // namespace vm
