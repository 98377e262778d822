#include "platform/FolderMerge.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/Files.h"
#include "platform/FolderAt.h"

namespace vm {
namespace {

const QByteArray kJournalHeader = "velmora folder journal 1";

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

std::optional<struct stat> linkStatus(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

int openFolder(const QString& folder) {
  return ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Flushes the folder's file system (the staged files, the renames) to the
// disk, so that after a power cut the journal never describes files that
// were not written yet, nor goes before the renames it describes.
void flushFileSystem(const QString& folder) {
  const int fd = openFolder(folder);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

// The test-only crash point after `step` (see kFolderCrashPointVariable).
void crashPoint(int step) {
  static const QByteArray wanted = qgetenv(kFolderCrashPointVariable);
  if (wanted.isEmpty()) return;
  const QList<QByteArray> parts = wanted.split(':');
  bool ok = false;
  if (parts.first().toInt(&ok) != step || !ok) return;
  if (parts.size() > 1 && parts[1] == "stop") {
    ::raise(SIGSTOP);
    return;
  }
  ::_exit(kFolderCrashExitCode);
}

QString journalPath(const QString& target) { return JoinPath(target, kFolderJournalName); }

QString inTarget(const FolderMerge::Moves& moves, const QString& relative) {
  return JoinPath(moves.target, relative);
}

QByteArray field(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString unfield(const QByteArray& bytes) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

using Moves = FolderMerge::Moves;
using Step = FolderMerge::Step;
using StepKind = FolderMerge::StepKind;

QByteArray journalText(const Moves& moves) {
  QByteArray text = kJournalHeader + '\n';
  text += "staging " + field(QFileInfo(moves.staging).fileName()) + '\n';
  text += "backup " + field(QFileInfo(moves.backup).fileName()) + '\n';
  for (const Step& step : moves.steps) {
    switch (step.kind) {
      case StepKind::TakenAway:
        text += "away " + field(step.relative) + '\n';
        break;
      case StepKind::MovedIn:
        text += "in " + field(step.relative) + '\n';
        break;
      case StepKind::Replaced:
        text += "swap " + field(step.relative) + '\n';
        break;
      case StepKind::RemovedFolder:
        text += "rmdir " + field(step.relative) + ' ' + QByteArray::number(step.mode, 8) + '\n';
        break;
    }
  }
  return text;
}

// The name of an entry directly inside a folder.
bool plainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// A "/"-separated path that stays inside the folder.
bool plainRelative(const QString& relative) {
  const QStringList parts = relative.split('/');
  return std::all_of(parts.begin(), parts.end(), plainName);
}

// The journal's bytes, read only from a regular file of the user that no
// one else may write, opened without following a link.
std::optional<QByteArray> journalBytes(const FolderAt& target, QString* why) {
  constexpr qint64 kMostBytes = 16 * 1024 * 1024;
  const int fd = ::openat(target.Fd(), encoded(kFolderJournalName).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = errno == ELOOP ? "the journal is a link" : "the journal cannot be opened";
    return std::nullopt;
  }
  struct stat st {};
  QByteArray bytes;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "the journal is not a file";
  } else if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
    *why = "the journal is not the user's own";
  } else if (st.st_size > kMostBytes) {
    *why = "the journal is too long";
  } else {
    bytes.resize(st.st_size);
    const ssize_t n = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (n != static_cast<ssize_t>(bytes.size())) *why = "the journal cannot be read";
  }
  ::close(fd);
  if (!why->isEmpty()) return std::nullopt;
  return bytes;
}

std::optional<Moves> parseJournal(const QString& target, const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  if (lines.size() < 3 || lines[0] != kJournalHeader) return std::nullopt;
  Moves moves;
  moves.target = target;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    const QList<QByteArray> words = lines[i].split(' ');
    const QByteArray& kind = words[0];
    const QString name = words.size() > 1 ? unfield(words[1]) : QString();
    if (kind == "staging" || kind == "backup") {
      if (!plainName(name)) return std::nullopt;
      (kind == "staging" ? moves.staging : moves.backup) = JoinPath(target, name);
    } else if (!plainRelative(name)) {
      return std::nullopt;
    } else if (kind == "away") {
      moves.steps.push_back({StepKind::TakenAway, name});
    } else if (kind == "in") {
      moves.steps.push_back({StepKind::MovedIn, name});
    } else if (kind == "swap") {
      moves.steps.push_back({StepKind::Replaced, name});
    } else if (kind == "rmdir" && words.size() == 3) {
      moves.steps.push_back({StepKind::RemovedFolder, name, words[2].toUInt(nullptr, 8) & 07777u});
    } else {
      return std::nullopt;
    }
  }
  if (moves.staging.isEmpty() || moves.backup.isEmpty()) return std::nullopt;
  return moves;
}

bool writeJournal(const Moves& moves) {
  if (!WriteFileAtomic(journalPath(moves.target), journalText(moves))) return false;
  // The journal's name in the folder reaches the disk before any rename.
  const int fd = openFolder(moves.target);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The open folders of a change: every step reaches its entries from them.
struct Places {
  FolderAt target;
  FolderAt staging;  // not open once the staging folder is gone
  FolderAt backup;
};

bool presentIn(const FolderAt& folder, const QString& relative) {
  return folder.EntryStatus(relative).has_value();
}

// A link the kernel or the disk refuses: another owner's file under the
// hard-link protection, a disk without hard links (FAT), too many links.
bool linkRefused(int error) {
  return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP ||
         error == EMLINK || error == ENOSYS;
}

bool writeAll(int fd, const char* data, ssize_t bytes) {
  while (bytes > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(bytes));
    if (n <= 0) return false;
    data += n;
    bytes -= n;
  }
  return true;
}

// Keeps the old file at `leaf` of `place` as a copy of our own in `kept`
// (contents and permission bits), flushed before anything replaces it; a
// symbolic link is kept as a link of the same target. A copy cut short by a
// kill is never taken for the old file: the step reads as done only once the
// staged file has left the staging folder, and doing it again starts anew.
bool copyIntoBackup(const FolderAt& place, const FolderAt& kept, const QByteArray& leaf) {
  struct stat st {};
  if (::fstatat(place.Fd(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    QByteArray target(static_cast<int>(st.st_size) + 1, '\0');
    const ssize_t n = ::readlinkat(place.Fd(), leaf.constData(), target.data(), target.size());
    if (n < 0 || n >= target.size()) return false;
    target.truncate(n);
    return ::symlinkat(target.constData(), kept.Fd(), leaf.constData()) == 0;
  }
  if (!S_ISREG(st.st_mode)) return false;
  const int from =
      ::openat(place.Fd(), leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (from < 0) return false;
  const int to = ::openat(kept.Fd(), leaf.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = to >= 0;
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  for (ssize_t n; ok && (n = ::read(from, buffer.data(), static_cast<size_t>(buffer.size()))) != 0;)
    ok = n > 0 && writeAll(to, buffer.constData(), n);
  int error = ok ? 0 : errno;
  ::close(from);
  if (to >= 0) {
    // A disk that cannot keep the permission bits still keeps the file.
    ::fchmod(to, st.st_mode & 0777);
    if (ok && ::fsync(to) != 0) {
      error = errno;
      ok = false;
    }
    if (::close(to) != 0 && ok) {
      error = errno;
      ok = false;
    }
  }
  if (!ok) errno = error;
  return ok;
}

// The old file is linked into the backup folder (a link left by an earlier
// try is made anew), then the new one renamed over it: the place is never
// empty. Where the link is refused, a copy of the old file waits in the
// backup folder instead.
bool replaceInOneStep(const Places& places, const QString& relative) {
  const FolderAt place = places.target.ParentOf(relative);
  const FolderAt kept = places.backup.ParentOf(relative, true);
  const FolderAt source = places.staging.ParentOf(relative);
  const QByteArray leaf = encoded(LeafName(relative));
  if (!place.IsOpen() || !kept.IsOpen() || !source.IsOpen()) return false;
  if (::unlinkat(kept.Fd(), leaf.constData(), 0) != 0 && errno != ENOENT) return false;
  const bool linked = ::linkat(place.Fd(), leaf.constData(), kept.Fd(), leaf.constData(), 0) == 0;
  if (!linked && (!linkRefused(errno) || !copyIntoBackup(place, kept, leaf))) return false;
  return ::renameat(source.Fd(), leaf.constData(), place.Fd(), leaf.constData()) == 0;
}

bool doStep(const Places& places, const Step& step) {
  switch (step.kind) {
    case StepKind::TakenAway:
      return RenameBetween(places.target, places.backup, step.relative, true);
    case StepKind::MovedIn:
      return RenameBetween(places.staging, places.target, step.relative, false);
    case StepKind::Replaced:
      return replaceInOneStep(places, step.relative);
    case StepKind::RemovedFolder: {
      const FolderAt parent = places.target.ParentOf(step.relative);
      return parent.IsOpen() &&
             ::unlinkat(parent.Fd(), encoded(LeafName(step.relative)).constData(), AT_REMOVEDIR) ==
                 0;
    }
  }
  return false;
}

bool undoStep(const Places& places, const Step& step) {
  switch (step.kind) {
    case StepKind::TakenAway:
    case StepKind::Replaced:
      // The old file goes back over the new one in one rename.
      return RenameBetween(places.backup, places.target, step.relative, false);
    case StepKind::MovedIn:
      return RenameBetween(places.target, places.staging, step.relative, true);
    case StepKind::RemovedFolder: {
      const FolderAt parent = places.target.ParentOf(step.relative);
      const QByteArray leaf = encoded(LeafName(step.relative));
      return parent.IsOpen() && ::mkdirat(parent.Fd(), leaf.constData(), step.mode) == 0 &&
             ::fchmodat(parent.Fd(), leaf.constData(), step.mode, 0) == 0;
    }
  }
  return false;
}

// Whether a step of a journal found on disk was carried out, told by what it
// leaves behind: while the staging folder stands, the backup folder gains
// entries and the staging folder loses them only by the steps themselves. A
// file moved in stands in the target and no longer in the staging folder,
// and what it replaced waits in the backup folder (a staged file lost
// otherwise is never taken for one moved in).
bool leftDone(const Places& places, const Moves& moves, size_t index) {
  const Step& step = moves.steps[index];
  switch (step.kind) {
    case StepKind::TakenAway:
      return presentIn(places.backup, step.relative);
    case StepKind::Replaced:
      return !presentIn(places.staging, step.relative) && presentIn(places.target, step.relative) &&
             presentIn(places.backup, step.relative);
    case StepKind::MovedIn: {
      // Journals of earlier versions replaced a file in two steps.
      const bool replaced = index > 0 && moves.steps[index - 1].kind == StepKind::TakenAway &&
                            moves.steps[index - 1].relative == step.relative;
      return !presentIn(places.staging, step.relative) && presentIn(places.target, step.relative) &&
             (!replaced || leftDone(places, moves, index - 1));
    }
    case StepKind::RemovedFolder:
      return !presentIn(places.target, step.relative);
  }
  return false;
}

// Steps are carried out in their order, so the last one that shows as done
// tells how many were. The staging folder itself goes only after the last
// step (removeWork): without it, every step was done.
size_t stepsDone(const Places& places, const Moves& moves) {
  if (!places.staging.IsOpen()) return moves.steps.size();
  for (size_t i = moves.steps.size(); i > 0; --i)
    if (leftDone(places, moves, i - 1)) return i;
  return 0;
}

bool forward(const Places& places, Moves& moves, bool crashPoints) {
  for (; moves.done < moves.steps.size(); ++moves.done) {
    if (!doStep(places, moves.steps[moves.done])) return false;
    if (crashPoints) crashPoint(static_cast<int>(moves.done) + 2);
  }
  return true;
}

// Undoes the steps carried out, newest first; false when one could not go back.
bool backward(const Places& places, Moves& moves) {
  bool undone = true;
  for (; moves.done > 0; --moves.done)
    undone = undoStep(places, moves.steps[moves.done - 1]) && undone;
  return undone;
}

bool stagedFilesPresent(const Places& places, const Moves& moves) {
  for (size_t i = moves.done; i < moves.steps.size(); ++i) {
    const Step& step = moves.steps[i];
    if ((step.kind == StepKind::MovedIn || step.kind == StepKind::Replaced) &&
        !presentIn(places.staging, step.relative))
      return false;
  }
  return true;
}

// True when no folder on the way to `relative` under `folder` is a link or
// anything else than a real folder (a folder not there yet is no way out).
bool wayIsClear(const FolderAt& folder, const QString& relative) {
  const QStringList parts = relative.split('/');
  QString way;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    way = way.isEmpty() ? parts[i] : way + '/' + parts[i];
    const auto st = folder.EntryStatus(way);
    if (!st) return true;
    if (!S_ISDIR(st->st_mode)) return false;
  }
  return true;
}

// A work folder named by a journal: missing, or a real folder of the user.
FolderAt workFolder(const FolderAt& target, const QString& path, QString* why) {
  const QString name = QFileInfo(path).fileName();
  struct stat st {};
  if (::fstatat(target.Fd(), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return FolderAt();
  FolderAt folder = FolderAt::OpenIn(target, name);
  if (!folder.IsOpen() || !folder.IsOwnedAndPrivate())
    *why = name + " is not a folder of the user's own";
  return folder;
}

// The staging folder goes first (its own folder last of all): once it is
// gone the change reads as finished, so a kill while the backup folder is
// removed never sends the next start backward.
// `firstStep` numbers the crash points of a journalled run.
void removeWork(const Moves& moves, bool journal, int firstStep) {
  RemoveTree(moves.staging);
  if (journal) crashPoint(firstStep);
  RemoveTree(moves.backup);
  if (!journal) return;
  crashPoint(firstStep + 1);
  QFile::remove(journalPath(moves.target));
  crashPoint(firstStep + 2);
}

}  // namespace

FolderMerge::FolderMerge(QString target, QString backupPattern, Journal journal)
    : backupPattern_(std::move(backupPattern)), journal_(journal) {
  moves_.target = std::move(target);
}

bool FolderMerge::refuse(const QString& error) {
  error_ = error;
  refused_ = true;
  return false;
}

bool FolderMerge::isPlannedGone(const QString& relative) const {
  return std::find(gone_.begin(), gone_.end(), relative) != gone_.end();
}

bool FolderMerge::PlanTakeAway(const QString& relative) {
  const auto status = linkStatus(inTarget(moves_, relative));
  if (!status || S_ISDIR(status->st_mode) || isPlannedGone(relative)) return false;
  moves_.steps.push_back({StepKind::TakenAway, relative});
  gone_.push_back(relative);
  return true;
}

bool FolderMerge::PlanRemoveEmptyFolder(const QString& relative) {
  const auto status = linkStatus(inTarget(moves_, relative));
  if (!status || !S_ISDIR(status->st_mode) || isPlannedGone(relative)) return false;
  const QStringList names =
      QDir(inTarget(moves_, relative))
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names)
    if (!isPlannedGone(JoinPath(relative, name))) return false;
  moves_.steps.push_back({StepKind::RemovedFolder, relative, status->st_mode & 07777u});
  gone_.push_back(relative);
  return true;
}

bool FolderMerge::PlanMoveIn(const QString& staged) {
  moves_.staging = staged;
  return planFolder(staged, QString());
}

bool FolderMerge::planFolder(const QString& staged, const QString& relative) {
  const QDir from(relative.isEmpty() ? staged : JoinPath(staged, relative));
  const QStringList names = from.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString inside = relative.isEmpty() ? name : JoinPath(relative, name);
    const auto sourceStatus = linkStatus(JoinPath(staged, inside));
    if (!sourceStatus) return refuse("cannot read " + JoinPath(staged, inside));
    const auto placeStatus =
        isPlannedGone(inside) ? std::nullopt : linkStatus(inTarget(moves_, inside));
    const bool sourceIsFolder = S_ISDIR(sourceStatus->st_mode);
    if (placeStatus && S_ISDIR(placeStatus->st_mode) != sourceIsFolder)
      return refuse((sourceIsFolder ? "a file or link stands where a folder goes: "
                                    : "a folder stands where a file goes: ") +
                    inside);
    if (sourceIsFolder && placeStatus) {
      if (!planFolder(staged, inside)) return false;
      continue;
    }
    // A file that a reinstall takes away and the package brings again is
    // replaced in its one step instead, so that it is never missing.
    const auto takenAway =
        std::find_if(moves_.steps.begin(), moves_.steps.end(), [&inside](const Step& step) {
          return step.kind == StepKind::TakenAway && step.relative == inside;
        });
    if (!sourceIsFolder && takenAway != moves_.steps.end()) {
      moves_.steps.erase(takenAway);
      gone_.erase(std::find(gone_.begin(), gone_.end(), inside));
      moves_.steps.push_back({StepKind::Replaced, inside});
      continue;
    }
    moves_.steps.push_back({placeStatus ? StepKind::Replaced : StepKind::MovedIn, inside});
  }
  return true;
}

bool FolderMerge::Run() {
  if (refused_) return false;
  const bool written = journal_ == Journal::Written;
  QByteArray pattern = encoded(backupPattern_);
  if (!::mkdtemp(pattern.data())) {
    errorNumber_ = errno;
    error_ = "cannot create a backup folder";
    return false;
  }
  moves_.backup = QFile::decodeName(pattern);
  moves_.done = 0;
  const Places places{FolderAt::Open(moves_.target), FolderAt::Open(moves_.staging),
                      FolderAt::Open(moves_.backup)};
  const bool staged = moves_.staging.isEmpty() || places.staging.IsOpen();
  if (!places.target.IsOpen() || !staged || !places.backup.IsOpen()) {
    RemoveTree(moves_.backup);
    error_ = "cannot open the folders of the change in " + moves_.target;
    return false;
  }
  if (written) {
    flushFileSystem(moves_.target);
    crashPoint(0);
    if (!writeJournal(moves_)) {
      errorNumber_ = errno;
      QFile::remove(journalPath(moves_.target));
      RemoveTree(moves_.backup);
      error_ = "cannot write the journal in " + moves_.target;
      return false;
    }
    crashPoint(1);
  }
  if (!forward(places, moves_, written)) {
    errorNumber_ = errno;
    failedEntry_ = moves_.steps[moves_.done].relative;
    error_ = "cannot move " + failedEntry_;
    // What could not go back stays where the journal names it, for the next
    // start to finish.
    if (!backward(places, moves_)) {
      unfinished_ = true;
      return false;
    }
    RemoveTree(moves_.backup);
    if (written) QFile::remove(journalPath(moves_.target));
    return false;
  }
  if (written) flushFileSystem(moves_.target);
  removeWork(moves_, written, static_cast<int>(moves_.steps.size()) + 2);
  moves_ = Moves{moves_.target, {}, {}, {}, 0};
  gone_.clear();
  return true;
}

JournalOutcome FolderMerge::CompleteJournal(const QString& target, QString* why) {
  QString reason;
  const JournalOutcome outcome = [&] {
    Places places{FolderAt::Open(target), {}, {}};
    if (!places.target.IsOpen()) return JournalOutcome::NoJournal;
    struct stat st {};
    if (::fstatat(places.target.Fd(), encoded(kFolderJournalName).constData(), &st,
                  AT_SYMLINK_NOFOLLOW) != 0)
      return JournalOutcome::NoJournal;
    // A journal that could lead outside the folder, or that this program
    // cannot read, names nothing it may move: it stays, with its folders, for
    // a person to look at.
    const auto bytes = journalBytes(places.target, &reason);
    if (!bytes) return JournalOutcome::Unusable;
    auto found = parseJournal(target, *bytes);
    if (!found) {
      reason = "the journal cannot be read";
      return JournalOutcome::Unusable;
    }
    Moves& moves = *found;
    places.staging = workFolder(places.target, moves.staging, &reason);
    places.backup = workFolder(places.target, moves.backup, &reason);
    for (const Step& step : moves.steps)
      if (!wayIsClear(places.target, step.relative) || !wayIsClear(places.staging, step.relative) ||
          !wayIsClear(places.backup, step.relative))
        reason = "the way to " + step.relative + " passes through a link";
    if (!reason.isEmpty()) return JournalOutcome::Unusable;
    if (!places.backup.IsOpen()) {
      // Every step leaves what it replaced there: made anew, it is empty.
      ::mkdirat(places.target.Fd(), encoded(QFileInfo(moves.backup).fileName()).constData(), 0700);
      places.backup = workFolder(places.target, moves.backup, &reason);
      if (!places.backup.IsOpen()) reason = "cannot make the backup folder";
      if (!reason.isEmpty()) return JournalOutcome::Failed;
    }
    moves.done = stepsDone(places, moves);
    JournalOutcome result = JournalOutcome::Forward;
    if (!stagedFilesPresent(places, moves) || !forward(places, moves, false)) {
      result = JournalOutcome::Backward;
      if (!backward(places, moves)) {
        reason = "a step could not be undone";
        return JournalOutcome::Failed;
      }
    }
    flushFileSystem(target);
    removeWork(moves, false, 0);
    QFile::remove(journalPath(target));
    return result;
  }();
  if (why) *why = reason;
  return outcome;
}

}  // namespace vm
