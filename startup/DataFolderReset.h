#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace vm {

// The learner's rows still waiting for the server ('N' new, 'D' deleted) in
// oksentence, errsentence and essay of the database at `databasePath`; empty
// when the database cannot be read.
std::optional<qint64> CountPendingRecords(const QString& databasePath);

// Empties the data folder before an update that brings a new database. When
// an account is known and rows are pending, `uploadPending` (the upload-only
// synchronisation run) sends them first. A database that still holds pending
// or unreadable rows afterwards is kept as Velmora.mdb.old (as is an earlier
// kept copy); every other file of the folder is deleted.
void EmptyDataFolderForUpdate(const std::function<void()>& uploadPending);

}  // namespace vm
