#pragma once
#include <QString>
#include <QStringList>

#include "platform/FolderMerge.h"

namespace vm {

// The private folders an install makes inside the folder it changes begin
// with this (the staging folder ".update-" and kOwnRandomPart, its backup
// ".update-replaced-" and kOwnRandomPart); the unpacking beside the staging
// folder makes "." + the staging folder's name + ".unpack-" and
// kOwnRandomPart.
inline const QString kInstallWorkPrefix = QStringLiteral(".update-");

// The names the updater downloads its packages under in the base folder (by
// product and action); a run's own package file adds "." and kOwnRandomPart.
inline const QStringList kUpdatePackageNames = {
    QStringLiteral("vlmmain.exe"), QStringLiteral("setup.exe"), QStringLiteral("Lexomir.exe")};

// An install the updater could not carry out (no room on the disk, a file
// it may not change) leaves why, one line of UTF-8, in this file of the
// maker's folder; the next offer of an update says it, and the next install
// that succeeds removes it.
inline const QString kUpdateFailureNoteName = QStringLiteral("update.failed");

// At a start: the packages of update runs that ended without removing them
// (killed, or refused) are removed from the base folder: a run's own package
// file by its whole name, a package kept under the download's own name only
// when it ends with the signature trailer's marker (another file of that
// name is the learner's). A package that a running update holds (locked)
// stays. Returns how many were removed.
int RemoveKilledDownloads(const QString& baseFolder);

// True when the folder `path` itself is such a work folder (by its exact
// name; the folders above it do not count): never a program folder.
bool IsInstallWorkPath(const QString& path);

// Holds the install lock of a folder (an advisory lock on the folder
// itself) for the object's life: while one install or recovery holds it,
// no other process changes or cleans that folder.
class InstallFolderLock {
 public:
  InstallFolderLock() = default;
  ~InstallFolderLock();
  InstallFolderLock(const InstallFolderLock&) = delete;
  InstallFolderLock& operator=(const InstallFolderLock&) = delete;

  // False at once when another process holds the lock, or the folder cannot
  // be opened.
  bool TryLock(const QString& folder);
  void Unlock();

 private:
  int fd_ = -1;
};

// What a start found in an install folder.
struct InstallRecovery {
  bool busy = false;  // another process is installing; nothing was touched
  // The folder is not a real folder of the user that no one else may write
  // in: nothing in it was touched.
  bool untrusted = false;
  JournalOutcome journal = JournalOutcome::NoJournal;
  int leftoversRemoved = 0;  // stale work folders and stray temporary files
  // Why what an install left was not used or not completed (an untrusted
  // folder that holds a journal or work folders, an Unusable or Failed
  // journal); empty when there is nothing to tell.
  QString left;
};

// At a start of Velmora and of the updater, holding the folder's install
// lock: completes the journal of an install that a kill interrupted
// (FolderMerge::CompleteJournal), then removes work folders of installs
// without a journal and the temporary files of the journal's own writes.
// A folder that is not the user's own and private is left untouched, and so
// are the work folders of a journal that was not used.
InstallRecovery RecoverInstallFolder(const QString& folder);

}  // namespace vm
