#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vm {

// The learner's rows still waiting for the server ('N' new, 'D' deleted, or
// any other flag than 'Y': the next upload sends an odd one as new) in
// oksentence, errsentence and essay of the database at `databasePath`; empty
// when the database cannot be read.
std::optional<qint64> CountPendingRecords(const QString& databasePath);

// Before an update that brings a new database: when an account is known and
// rows are pending, `uploadPending` (the upload-only synchronisation run)
// sends them.
void UploadPendingBeforeUpdate(const std::function<void()>& uploadPending);

// The learners whose rows the server has not all confirmed, of every
// database of the data folder: the one in use and every one set aside for
// another learner (Velmora.<account>.mdb). Each is named by its account,
// or, for the desktop edition's rows made before any account, by an empty
// text. A database that cannot be read counts as waiting. Empty when the
// server holds every row, so that a new data folder loses nothing.
QStringList LearnersWithUnsentRecords();

// Once the updater runs: moves the data folder aside whole, as
// velmora.<yyyyMMdd-HHmmss> beside it (a number added when that name is
// taken), so that the next start unpacks a fresh database while nothing of
// the learner's is deleted. The new data folder keeps what tells its
// learners apart: the old setup.set's own Pno and the owner of the database
// in use (DbOwner), so that each edition signs in as before and fetches its
// own account's records; and the databases set aside for other learners,
// which come back when they start. False when the folder could not be
// moved.
bool MoveDataFolderAside();

// The database in use before such an update, named by its real path and
// kept for the learner it belonged to (as are those of the set-aside
// learners from an earlier update), while that learner is the account in
// use now: the first download of the fresh database takes back from it the
// texts a download cannot bring whole (KeptTexts). Empty when there is none.
QString DatabaseBeforeUpdate();

// The account in use has downloaded: its database before the update is not
// asked again. Another learner's stays for that learner's download.
void ForgetDatabaseBeforeUpdate();

}  // namespace vm
