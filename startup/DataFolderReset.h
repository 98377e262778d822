#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace vm {

// The learner's rows still waiting for the server ('N' new, 'D' deleted) in
// oksentence, errsentence and essay of the database at `databasePath`; empty
// when the database cannot be read.
std::optional<qint64> CountPendingRecords(const QString& databasePath);

// Before an update that brings a new database: when an account is known and
// rows are pending, `uploadPending` (the upload-only synchronisation run)
// sends them.
void UploadPendingBeforeUpdate(const std::function<void()>& uploadPending);

// True when the learner database holds no row still waiting for the server
// (or there is none); false also when it cannot be read.
bool EveryRecordOnTheServer();

// Once the updater runs: moves the data folder aside whole, as
// velmora.<yyyyMMdd-HHmmss> beside it (a number added when that name is
// taken), so that the next start unpacks a fresh database while nothing of
// the learner's is deleted. The new data folder keeps the account: its
// setup.set names UserPno as Pno and as DbOwner, so that the next start
// signs in as before and fetches the account's records into the fresh
// database. False when the folder could not be moved.
bool MoveDataFolderAside();

}  // namespace vm
