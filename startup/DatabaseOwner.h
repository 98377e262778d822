#pragma once
#include <QString>

namespace vm {

// The learner database (velmora/Velmora.mdb) belongs to one account: the
// desktop and campus editions share the data folder, and another login may
// start on the same machine, yet no row may ever be sent to, or replaced by,
// another account's records. setup.set names the owner (key "DbOwner"); a
// file written before that key existed names it as "Pno".

// The account number the learner database belongs to; empty when its rows
// were made with no account yet.
QString DatabaseOwner();
// The same, as the settings file `setupFile` names it.
QString DatabaseOwnerIn(const QString& setupFile);

// Moves a database together with the files SQLite may keep beside it; false,
// with nothing moved, when the database itself cannot be moved.
bool MoveDatabase(const QString& from, const QString& to);

// File name of the database an account set aside in the data folder:
// Velmora.<account>.mdb, the account percent-encoded so that any login
// makes one plain file name; for rows the desktop edition made with no
// account yet, Velmora.(desktop).mdb.
QString SetAsideDatabaseName(const QString& account);

// Makes the learner database the one of `account` (of the running edition)
// before its rows are read, sent or fetched for that account:
//  - a database with no owner belongs to the desktop edition: the desktop
//    edition with no account works on it, and its first account becomes its
//    owner; a campus login sets it aside (unless it holds nothing) like
//    another account's, so that none of its rows reach the campus account;
//  - the desktop edition with no account never works on a database an
//    account owns: that one is set aside and the database of no account
//    comes back (or a fresh one);
//  - `account` already owns it: nothing changes;
//  - another owner: the database is set aside whole as
//    Velmora.<owner>.mdb (never sent, never wiped: its pending rows travel
//    at the owner's next start), and the account gets its own earlier
//    set-aside database back, or a fresh one from the data archive;
//  - a swap cut short (the program ended between its steps) is completed:
//    a database with no records gives way to the set-aside one it stands in
//    for, so that set-aside rows are neither stranded nor sent astray.
// True when the database in place now belongs to `account`; false when no
// account is known or the swap could not be made (then nothing was changed
// and nothing may be sent or fetched).
bool ClaimDatabaseFor(const QString& account);

}  // namespace vm
