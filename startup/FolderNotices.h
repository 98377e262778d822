#pragma once
#include <QString>

#include "platform/Files.h"

namespace vm {

// What the learner is told about their folders. Each notice names the folder
// concerned and where the learner's data is now; the texts are messages of
// the program's table, the folders the line under them.

// Message ids: a folder of ours set aside, TMP passed over for the data
// folder, the start refused for want of a private folder, files and folders
// that others left in the learner's folders set aside, and a lock file that
// cannot be taken.
inline const QString kFolderSetAsideMessage = QStringLiteral("6001");
inline const QString kTmpPassedOverMessage = QStringLiteral("6002");
inline const QString kNoPrivateFolderMessage = QStringLiteral("6003");
inline const QString kEntriesSetAsideMessage = QStringLiteral("6004");
inline const QString kLockNotTakenMessage = QStringLiteral("6005");

// Why a folder was not taken, in the learner's words, naming the folder.
QString FolderFaultLine(const FolderCheck& check);

// Notes for the learner that TMP was passed over for `choice.folder`: told
// once, and again only when the reason changes.
void NoteTmpPassedOver(const BaseFolderChoice& choice);

// Notes for the learner that what stood at `folder` (a path under the base
// folder) was set aside as `result.setAsideAs`; the folder is made afresh.
void NoteFolderSetAside(const QString& folder, const PrivateFolderResult& result);

// Notes for the learner that `entries` (files or folders in the learner's
// folders that were not their own) were set aside: all of them go into one
// notice, one line each.
void NoteEntriesSetAside(const std::vector<SetAsideEntry>& entries);

// Shows every notice noted so far, one message box each (a notice told once
// per reason only when its reason is new; setup.set remembers it), and
// forgets them. What was set aside is written to debug.log as well, for the
// learner's support; the data folder is private by now.
void ShowFolderNotices();

// The start refused because a lock file cannot be taken: message 6005 with
// `detail` (the lock file and why) under it, and the same on the error
// output.
void ShowLockNotTaken(const QString& detail);

// Why no private data folder was found: one line for each folder tried.
QString NoPrivateFolderLines(const BaseFolderChoice& choice);

// The refused start: message 6003 with App().env.NoPrivateFolderDetail under
// it, and the same on the error output.
void ShowNoPrivateFolder();

}  // namespace vm
