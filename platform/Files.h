#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace vm {

// The learner's base folder, resolved once to its canonical path (links
// followed now, never again): $TMP when it names a directory owned by the user
// that neither group nor others can write, otherwise the per-user data folder
// ($XDG_DATA_HOME or ~/.local/share, created 0700 when missing) on the same
// terms. An empty text when neither is private: there is no safe place for
// the learner's records. /tmp is shared and cleared at boot, so it is never
// the default home of the learner's data.
QString ResolveBaseFolder();

// Leaves `path` either missing or a real directory of the user with mode 0700.
// A directory of the user that only the user can write gets mode 0700; a
// link, a file, another user's directory or one that others can write is
// renamed beside it (path.untrustedN), so that it is made afresh. False when
// something unsafe is still there.
bool RequirePrivateFolder(const QString& path);

// The folder of the running program (the program folder), without a closing "/".
QString ProgramFolder();

// The per-user configuration folder of Velmora ($XDG_CONFIG_HOME/velmora),
// created with mode 0700 when missing.
QString UserConfigFolder();

// Where the learner's own files go: the documents folder of the desktop
// ($XDG_DOCUMENTS_DIR, usually ~/Documents) when it exists, else the home
// folder. Save dialogs start there; the program folder is not the
// learner's to write.
QString LearnerDocumentsFolder();

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Creates the folder and any missing parents; folders created get mode 0700.
bool EnsurePrivateFolder(const QString& path);

// True when the path exists, belongs to the current user and is writable by
// neither group nor others. Checked before the program runs a program from a
// folder under the base folder or trusts a hand-over file there.
bool IsOwnedAndPrivate(const QString& path);

// Whole-file read; empty optional when the file cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Whether a written file must outlast a crash of the machine itself: a
// Durable file is flushed to the disk before it replaces the old one; a
// Scratch file (a hand-over file that the next run writes anew) is not.
enum class FileDurability { Durable, Scratch };

// Writes a temporary file in the same folder and renames it over the target,
// so that a crash never leaves a half-written file. The file gets `mode`.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, int mode = 0600,
                     FileDurability durability = FileDurability::Durable);

// Removes the temporary files that WriteFileAtomic leaves in `folder` when the
// process is killed between making and renaming them (".<name>.XXXXXX", a
// regular file). Called at a start, before anything is written there; returns
// how many were removed.
int RemoveStrayWriteFiles(const QString& folder);

// Joins two path pieces with exactly one "/" between them.
QString JoinPath(const QString& a, const QString& b);

}  // namespace vm
