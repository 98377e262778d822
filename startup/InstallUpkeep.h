#pragma once
#include <QString>

namespace vm {

// What every start repairs and refreshes under the base folder before the
// learner sees a window. Paths come from App().env (InitEnvironment).

// The marker the data archive brings as the first line of velmora/dbver.set.
inline const QString kDbVersionMarker = QStringLiteral("20140302-2047");

// First of all at a start: an update that a kill interrupted in the program
// folder or in the engine folder under `baseFolder` is completed or undone,
// and what unfinished installs left there is removed (RecoverInstallFolder).
// What could not be used or completed is left and told in debug.log. True
// when a journal of the program folder was completed, forward or backward:
// the folder's program may then be another file than the one running.
bool FinishInterruptedUpdates(const QString& programFolder, const QString& baseFolder);

// The temporary files that a kill left of the files the program writes in
// one step (settings in the data folder, the engine's exchange file, the
// updater copy and setup.txt in the maker's folder) are removed; the
// program folder's go with the above. Other files stay.
void RemoveInterruptedDataWrites();

// When the marker is wrong, unreadable or missing, the learner's database is
// kept as Velmora.mdb.old (replacing an older one) so that rows not yet
// uploaded can be recovered, and NeedSync becomes "Y"; the data folder is
// created when missing. ExtractDataFiles then unpacks a fresh database.
void CheckDbVersion();

// Unpacks the data archive (giz/vlmdata.giz) into the data folder when
// Velmora.mdb is missing, and the engine archive (giz/Lexomir.giz) into the
// engine folder when the engine program lexomir2 or data/err4list.mdb is
// missing, with progress box 3001 shown meanwhile. True when every archive
// that was needed unpacked. A learner's database of an earlier version gets
// the indexes it lacks.
bool ExtractDataFiles();

// Unpacks the data archive (giz/vlmdata.giz: an empty learner database and its
// marker) into the data folder. True when it unpacked.
bool UnpackDataArchive();

// Keeps the updater copy in the maker's folder current (the program folder's
// `updater` and its version file, copied when the copy is missing, older or
// not private to the user), writes the hand-over file setup.txt (the program
// folder, system code page, CR LF), and installs a waiting replacement
// `updater0` over the copy. Failing steps are skipped.
void DeployUpdater();

// The version of one of our programs: the first line of the version file
// installed beside it (`program` + ".version"), or an empty text.
QString GetFileVersion(const QString& programPath);

// The database driver check applies to one system version text only, which
// this platform never reports; true means the program goes on.
bool CheckAccessDriver();

// The updater copy the version check starts: BaseFolder/Orvanta/updater.
QString UpdaterCopyPath();

}  // namespace vm
