#pragma once
#include <QString>

namespace vm {

// The folder an update writes into, and whether it may be trusted.
struct InstallFolderChoice {
  QString folder;  // without a closing "/"
  bool trusted = false;
  QString error;  // why it was refused, for the caller's own use
};

// The maker's folder under the base folder that holds the updater copy and
// the hand-over file setup.txt.
QString UpdaterMakerFolder(const QString& tempFolder);

// The install folder: the first line of the hand-over file setup.txt in the
// maker's folder when that file exists, otherwise `ownFolder` (the folder of
// the running updater). The hand-over file and the maker's folder must belong
// to the user and be writable by no one else before their word is taken, and
// the folder chosen must be an absolute path to such a folder too; anything
// else is refused, so the update writes nothing.
InstallFolderChoice ChooseInstallFolder(const QString& tempFolder, const QString& ownFolder);

// The engine folder (Lexomir under the base folder) that the engine update
// unpacks into, created private when missing and checked like the above.
InstallFolderChoice EngineUpdateFolder(const QString& tempFolder);

// At every start of the updater: the program folder (as ChooseInstallFolder
// finds it, when trusted) and the engine folder, when present, get back to a
// whole version after an install that a kill interrupted, and lose what
// such installs left behind (RecoverInstallFolder); packages that killed
// runs left in the base folder go too (RemoveKilledDownloads).
void RecoverInstallFolders(const QString& tempFolder, const QString& ownFolder);

}  // namespace vm
