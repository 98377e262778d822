#pragma once
#include <QString>

#include "platform/FolderMerge.h"

namespace vm {

// The private folders an install makes inside the folder it changes begin
// with this (the staging folder ".update-XXXXXX", its backup
// ".update-replaced-XXXXXX"); the unpacking beside the staging folder makes
// "..update-XXXXXX.unpack-XXXXXX".
inline const QString kInstallWorkPrefix = QStringLiteral(".update-");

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
  JournalOutcome journal = JournalOutcome::NoJournal;
  int leftoversRemoved = 0;  // stale work folders and stray temporary files
};

// At a start of Velmora and of the updater: completes the journal of an
// install that a kill interrupted (FolderMerge::CompleteJournal), then removes
// work folders of installs without a journal and the temporary files of
// atomic writes that never finished.
InstallRecovery RecoverInstallFolder(const QString& folder);

}  // namespace vm
