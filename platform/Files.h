#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vm {

// Why a folder cannot hold the learner's data.
enum class FolderFault {
  None,
  Missing,       // nothing there (or it cannot be made)
  NotFolder,     // a file or something else that is not a directory
  Link,          // a symbolic link
  OtherOwner,    // a directory of another user
  OpenToOthers,  // a directory of the user that others can write and that is not repaired
  UnsafeParent,  // a folder above it that another user can change (`at` names it)
};

struct FolderCheck {
  QString path;  // the folder as asked for; empty when it was not asked for
  FolderFault fault = FolderFault::None;
  QString at;  // the folder the fault is at: `path`, or a folder above it
  // For UnsafeParent, what is wrong with `at`: OtherOwner (another user's
  // folder) or OpenToOthers (others can write into it).
  FolderFault why = FolderFault::None;
};

// Where the learner's data goes, and what was passed over on the way.
struct BaseFolderChoice {
  QString folder;    // canonical path of the base folder; empty: none is safe
  FolderCheck tmp;   // $TMP (path empty when TMP is unset)
  FolderCheck data;  // the per-user data folder, when it was tried
  // True when TMP named a folder that could not be taken and the data folder
  // is used instead: the learner's records in TMP are out of sight.
  bool tmpPassedOver() const {
    return !tmp.path.isEmpty() && tmp.fault != FolderFault::Missing &&
           tmp.fault != FolderFault::None;
  }
};

// The learner's base folder, resolved once to its canonical path (links
// followed now, never again): $TMP when it is safe, otherwise the per-user
// data folder ($XDG_DATA_HOME or ~/.local/share, created 0700 when missing)
// on the same terms. Safe means: a directory of the user, and every folder
// above it root's or the user's and writable by nobody else, or sticky (like
// /tmp) with the next folder on the way the user's or root's; then nobody else can
// rename it or anything on the way to it. A folder of the user that others
// can write into is set to 0700 in place and kept; a sticky one is shared on
// purpose and is passed over instead. /tmp is shared and cleared at boot, so
// it is never the default home of the learner's data.
BaseFolderChoice ChooseBaseFolder();

// ChooseBaseFolder().folder.
QString ResolveBaseFolder();

// Checks one folder as ChooseBaseFolder does (repairing its mode when it may);
// the canonical path in `folder` when it is safe.
FolderCheck CheckBaseFolder(const QString& path, QString* folder);

// Opens the folder once and keeps it open for the program's life; returns a
// path that reaches the opened folder itself (/proc/self/fd/N), so that a
// folder renamed or swapped in its place later never receives what the
// program writes. The folder must still be a directory of the user that no
// one else can write. Holding another folder lets the previous one go. The
// canonical path itself when the system offers no such paths; empty when
// the folder cannot be opened or is no longer safe.
QString HoldFolder(const QString& canonicalFolder);

// A path under a held folder (see HoldFolder) written as the folder's current
// real path, for libraries that refuse paths through links (the database);
// the folder's identity is checked on the way. Other paths come back as they
// are; empty when the held folder is gone.
QString RealPathOfHeld(const QString& path);

// A path that an earlier run wrote under its held folder (/proc/self/fd/N/
// and the rest), taken under `heldFolder`, the same folder as this run
// reaches it; any other path comes back as it is.
QString UnderHeldFolder(const QString& path, const QString& heldFolder);

// Whether what stands at `path` is the user's own plain file: a regular file
// (never a link) of the user with no other name (one link), so that nobody
// else put it there or reads or changes it through a name of their own. With
// `rootsToo`, a regular file of root (the machine's own installation, such as
// the program folder's files) counts as well. False when nothing is there.
bool IsOwnPlainFile(const QString& path, bool rootsToo = false);

// True when anything stands at `path` (a link that leads nowhere too).
bool EntryExists(const QString& path);

// Renames what stands at `path` beside it as path.untrustedN (the first N
// free), so that nothing of it is used and nothing of it is lost. The new
// path; empty when nothing could be moved.
QString SetAside(const QString& path);

// An entry moved aside by SetAside, and where it went.
struct SetAsideEntry {
  QString path;
  QString as;
};

// What RequirePrivateFolder found and did.
struct PrivateFolderResult {
  bool ok = false;     // the path is now missing or a private directory of the user
  QString setAsideAs;  // where what stood there was moved; empty when nothing was
  FolderFault found = FolderFault::None;  // what was set aside
  // The entries of a folder of the user that others could write into until
  // now that were not the user's own (see RequirePrivateFolder).
  std::vector<SetAsideEntry> entriesSetAside;
};

// Leaves `path` either missing or a real directory of the user with mode 0700.
// A directory of the user gets mode 0700 in place and is kept; when others
// could write into it until now, every entry in it that is neither the
// user's own plain file (IsOwnPlainFile) nor a folder of the user is set
// aside (SetAside) before anything reads it, and folders of the user in it
// that others could write into are closed and gone through the same way. A
// link, a file or another user's directory at `path` itself is set aside, so
// that the folder is made afresh.
PrivateFolderResult RequirePrivateFolder(const QString& path);

// The file of the running program as it was started, taken once, at the
// first call (which comes before anything can move it: an update recovered
// at the start may put another program in its place).
QString ProgramFile();

// The folder of ProgramFile() (the program folder), without a closing "/".
QString ProgramFolder();

// True when `path` is still the very file this process runs.
bool IsRunningProgramFile(const QString& path);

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

// Writes a small file of the user in place, mode 0600, never through a link:
// a link, a hard-linked file or anything else that is not the user's own
// plain file at the path is removed first and the file made anew. Appends
// when `append`, else replaces the contents. False when it cannot be written.
bool WriteOwnFile(const QString& path, const QByteArray& bytes, bool append);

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

// True for what a file system without Unix permission bits (FAT) answers
// to a mode change of a file this process has just made: the file is still
// written, and is as private as that disk lets any file be.
bool IsUnsupportedModeChange(int error);

// Writes a temporary file in the same folder and renames it over the target,
// so that a crash never leaves a half-written file. The file gets `mode`
// (where the disk keeps permission bits).
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, int mode = 0600,
                     FileDurability durability = FileDurability::Durable);

// Removes the temporary files that WriteFileAtomic leaves in `folder` when the
// process is killed between making and renaming them: ".<name>." and
// kOwnRandomPart as made, a regular file, for each of `names` (the files the
// program writes there in one step); any other file is the learner's and
// stays. Called at a start, before anything is written there; returns how
// many were removed.
int RemoveStrayWriteFiles(const QString& folder, const QStringList& names);

// The random part of every name the program gives what it makes for a
// moment (a file written in one step, a package while it downloads, an
// install's work folders): the mark "vlmtmp-" and the six letters and digits
// that mkstemp or mkdtemp put for the "XXXXXX". A learner's file does not
// have such a name by chance, so a leftover is known by its whole name.
inline const QString kOwnRandomPart = QStringLiteral("vlmtmp-XXXXXX");
// A regular-expression piece matching exactly such a random part once made.
inline const QString kOwnRandomPartPattern = QStringLiteral("vlmtmp-[A-Za-z0-9]{6}");

// Joins two path pieces with exactly one "/" between them.
QString JoinPath(const QString& a, const QString& b);

}  // namespace vm
