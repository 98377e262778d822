#pragma once
#include <QString>
#include <functional>

namespace vm {

// Fills the environment of App() for the program's life, in this order:
// product codes and engine switches; debug.ini of the program folder (engine
// switches, the edition's server roots, the developer window, which
// `openDeveloperWindow` shows); the edition's default roots; the base folder
// and the paths under it; the database paths; unpacking when the data or
// engine folder is missing; the reset engine exchange file; the learner's
// settings. App().env.EditionCode must be set first. The program folder is
// App().env.ProgramFolder when already set (tests), else the running
// program's folder. The base folder is App().env.BaseFolder when already
// taken (the single-instance check takes it first), else TakeBaseFolder().
// Its folders velmora/, Lexomir/ and Orvanta/ are made private
// (RequirePrivateFolder) before anything in them is used, and a database at
// the learner's database name that is not their own plain file is set aside
// (IsOwnPlainFile); what was set aside is noted for the learner. False, with
// NoPrivateFolderDetail saying why and nothing done under the base folder,
// when there is no private base folder or one of these folders cannot be
// made private.
bool InitEnvironment(const std::function<void()>& openDeveloperWindow = {});

// Chooses the base folder (ChooseBaseFolder), opens it for the program's life
// and sets App().env.BaseFolder to the path through the open folder and
// BaseFolderShown to its real path. TMP passed over is noted for the learner
// (FolderNotices). False, with NoPrivateFolderDetail saying why, when no
// folder is safe.
bool TakeBaseFolder();

// Sets UserDbConnectString and ErrTypeDbConnectString: the SQLite paths of
// BaseFolder/velmora/Velmora.mdb and BaseFolder/Lexomir/data/err4list.mdb.
void BuildConnectionStrings();

// The system's version text: kernel type "." kernel release. It is never the
// one text ("2.6.1") that needs the database driver check.
QString GetWindowsVersion();

// The folders under the base folder.
QString DataFolder();   // BaseFolder/velmora
QString MakerFolder();  // BaseFolder/Orvanta

}  // namespace vm
