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

namespace vm {
namespace {

const QByteArray kJournalHeader = "velmora folder journal 1";

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

std::optional<struct stat> linkStatus(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

bool present(const QString& path) { return linkStatus(path).has_value(); }

bool renamed(const QString& from, const QString& to) {
  return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// Folders made on the way to a path inside the backup or staging folder.
bool makeParents(const QString& root, const QString& relative) {
  const QStringList parts = relative.split('/');
  QString path = root;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    path = JoinPath(path, parts[i]);
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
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

std::optional<Moves> readJournal(const QString& target) {
  const auto bytes = ReadFileBytes(journalPath(target));
  if (!bytes) return std::nullopt;
  const QList<QByteArray> lines = bytes->split('\n');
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

QString inTarget(const Moves& moves, const QString& relative) {
  return JoinPath(moves.target, relative);
}
QString inStaging(const Moves& moves, const QString& relative) {
  return JoinPath(moves.staging, relative);
}
QString inBackup(const Moves& moves, const QString& relative) {
  return JoinPath(moves.backup, relative);
}

bool doStep(const Moves& moves, const Step& step) {
  switch (step.kind) {
    case StepKind::TakenAway:
      return makeParents(moves.backup, step.relative) &&
             renamed(inTarget(moves, step.relative), inBackup(moves, step.relative));
    case StepKind::MovedIn:
      return renamed(inStaging(moves, step.relative), inTarget(moves, step.relative));
    case StepKind::RemovedFolder:
      return ::rmdir(encoded(inTarget(moves, step.relative)).constData()) == 0;
  }
  return false;
}

bool undoStep(const Moves& moves, const Step& step) {
  switch (step.kind) {
    case StepKind::TakenAway:
      return renamed(inBackup(moves, step.relative), inTarget(moves, step.relative));
    case StepKind::MovedIn:
      return makeParents(moves.staging, step.relative) &&
             renamed(inTarget(moves, step.relative), inStaging(moves, step.relative));
    case StepKind::RemovedFolder: {
      const QByteArray place = encoded(inTarget(moves, step.relative));
      return ::mkdir(place.constData(), step.mode) == 0 &&
             ::chmod(place.constData(), step.mode) == 0;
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
bool leftDone(const Moves& moves, size_t index) {
  const Step& step = moves.steps[index];
  switch (step.kind) {
    case StepKind::TakenAway:
      return present(inBackup(moves, step.relative));
    case StepKind::MovedIn: {
      const bool replaced = index > 0 && moves.steps[index - 1].kind == StepKind::TakenAway &&
                            moves.steps[index - 1].relative == step.relative;
      return !present(inStaging(moves, step.relative)) && present(inTarget(moves, step.relative)) &&
             (!replaced || leftDone(moves, index - 1));
    }
    case StepKind::RemovedFolder:
      return !present(inTarget(moves, step.relative));
  }
  return false;
}

// Steps are carried out in their order, so the last one that shows as done
// tells how many were. The staging folder itself goes only after the last
// step (removeWork): without it, every step was done.
size_t stepsDone(const Moves& moves) {
  if (!present(moves.staging)) return moves.steps.size();
  for (size_t i = moves.steps.size(); i > 0; --i)
    if (leftDone(moves, i - 1)) return i;
  return 0;
}

bool forward(Moves& moves, bool crashPoints) {
  for (; moves.done < moves.steps.size(); ++moves.done) {
    if (!doStep(moves, moves.steps[moves.done])) return false;
    if (crashPoints) crashPoint(static_cast<int>(moves.done) + 2);
  }
  return true;
}

// Undoes the steps carried out, newest first; false when one could not go back.
bool backward(Moves& moves) {
  bool undone = true;
  for (; moves.done > 0; --moves.done)
    undone = undoStep(moves, moves.steps[moves.done - 1]) && undone;
  return undone;
}

bool stagedFilesPresent(const Moves& moves) {
  for (size_t i = moves.done; i < moves.steps.size(); ++i) {
    const Step& step = moves.steps[i];
    if (step.kind == StepKind::MovedIn && !present(inStaging(moves, step.relative))) return false;
  }
  return true;
}

// The staging folder goes first (its own folder last of all): once it is
// gone the change reads as finished, so a kill while the backup folder is
// removed never sends the next start backward.
// `firstStep` numbers the crash points of a journalled run.
void removeWork(const Moves& moves, bool journal, int firstStep) {
  QDir(moves.staging).removeRecursively();
  if (journal) crashPoint(firstStep);
  QDir(moves.backup).removeRecursively();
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
    if (placeStatus) moves_.steps.push_back({StepKind::TakenAway, inside});
    moves_.steps.push_back({StepKind::MovedIn, inside});
  }
  return true;
}

bool FolderMerge::Run() {
  if (refused_) return false;
  const bool written = journal_ == Journal::Written;
  QByteArray pattern = encoded(backupPattern_);
  if (!::mkdtemp(pattern.data())) {
    error_ = "cannot create a backup folder";
    return false;
  }
  moves_.backup = QFile::decodeName(pattern);
  moves_.done = 0;
  if (written) {
    flushFileSystem(moves_.target);
    crashPoint(0);
    if (!writeJournal(moves_)) {
      QFile::remove(journalPath(moves_.target));
      QDir(moves_.backup).removeRecursively();
      error_ = "cannot write the journal in " + moves_.target;
      return false;
    }
    crashPoint(1);
  }
  if (!forward(moves_, written)) {
    error_ = "cannot move " + moves_.steps[moves_.done].relative;
    // What could not go back stays where the journal names it, for the next
    // start to finish.
    if (!backward(moves_)) {
      unfinished_ = true;
      return false;
    }
    QDir(moves_.backup).removeRecursively();
    if (written) QFile::remove(journalPath(moves_.target));
    return false;
  }
  if (written) flushFileSystem(moves_.target);
  removeWork(moves_, written, static_cast<int>(moves_.steps.size()) + 2);
  moves_ = Moves{moves_.target, {}, {}, {}, 0};
  gone_.clear();
  return true;
}

JournalOutcome FolderMerge::CompleteJournal(const QString& target) {
  if (!present(journalPath(target))) return JournalOutcome::NoJournal;
  // A journal this program cannot read names nothing it may move; it stays
  // for a person to look at.
  auto found = readJournal(target);
  if (!found) return JournalOutcome::Failed;
  Moves& moves = *found;
  moves.done = stepsDone(moves);
  JournalOutcome outcome = JournalOutcome::Forward;
  if (!stagedFilesPresent(moves) || !forward(moves, false)) {
    outcome = JournalOutcome::Backward;
    if (!backward(moves)) return JournalOutcome::Failed;
  }
  flushFileSystem(target);
  removeWork(moves, false, 0);
  QFile::remove(journalPath(target));
  return outcome;
}

}  // namespace vm
