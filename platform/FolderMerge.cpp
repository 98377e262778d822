#include "platform/FolderMerge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/Files.h"

namespace vm {
namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

std::optional<struct stat> linkStatus(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

bool renamed(const QString& from, const QString& to) {
  return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// Folders made on the way to a path inside the backup folder.
bool makeParents(const QString& root, const QString& relative) {
  const QStringList parts = relative.split('/');
  QString path = root;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    path = JoinPath(path, parts[i]);
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

FolderMerge::FolderMerge(QString target, QString backupPattern)
    : target_(std::move(target)), backupPattern_(std::move(backupPattern)) {}

FolderMerge::~FolderMerge() { RollBack(); }

bool FolderMerge::fail(const QString& error) {
  error_ = error;
  RollBack();
  return false;
}

bool FolderMerge::MoveIn(const QString& staged) { return mergeFolder(staged, QString()); }

bool FolderMerge::mergeFolder(const QString& staged, const QString& relative) {
  const QDir from(relative.isEmpty() ? staged : JoinPath(staged, relative));
  const QStringList names = from.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString inside = relative.isEmpty() ? name : JoinPath(relative, name);
    const QString source = JoinPath(staged, inside);
    const QString place = JoinPath(target_, inside);
    const auto sourceStatus = linkStatus(source);
    if (!sourceStatus) return fail("cannot read " + source);
    const auto placeStatus = linkStatus(place);
    const bool sourceIsFolder = S_ISDIR(sourceStatus->st_mode);
    if (placeStatus && S_ISDIR(placeStatus->st_mode) != sourceIsFolder)
      return fail((sourceIsFolder ? "a file or link stands where a folder goes: "
                                  : "a folder stands where a file goes: ") +
                  inside);
    if (sourceIsFolder && placeStatus) {
      if (!mergeFolder(staged, inside)) return false;
      continue;
    }
    if (placeStatus && !moveAside(place, inside)) return fail("cannot replace " + inside);
    if (!renamed(source, place)) return fail("cannot move in " + inside);
    steps_.push_back({StepKind::MovedIn, place, source});
  }
  return true;
}

bool FolderMerge::moveAside(const QString& place, const QString& relative) {
  if (backup_.isEmpty()) {
    QByteArray pattern = encoded(backupPattern_);
    if (!::mkdtemp(pattern.data())) return false;
    backup_ = QFile::decodeName(pattern);
  }
  const QString waiting = JoinPath(backup_, relative);
  if (!makeParents(backup_, relative) || !renamed(place, waiting)) return false;
  steps_.push_back({StepKind::MovedAside, place, waiting});
  return true;
}

bool FolderMerge::TakeAway(const QString& relative) {
  const QString place = JoinPath(target_, relative);
  const auto status = linkStatus(place);
  if (!status || S_ISDIR(status->st_mode)) return false;
  return moveAside(place, relative);
}

bool FolderMerge::RemoveEmptyFolder(const QString& relative) {
  const QString place = JoinPath(target_, relative);
  const auto status = linkStatus(place);
  if (!status || !S_ISDIR(status->st_mode) || ::rmdir(encoded(place).constData()) != 0)
    return false;
  steps_.push_back({StepKind::RemovedFolder, place, {}, status->st_mode & 07777});
  return true;
}

void FolderMerge::Commit() {
  steps_.clear();
  if (!backup_.isEmpty()) QDir(backup_).removeRecursively();
  backup_.clear();
}

void FolderMerge::RollBack() {
  bool undone = true;
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    switch (step->kind) {
      case StepKind::MovedIn:
        undone = renamed(step->place, step->other) && undone;
        break;
      case StepKind::MovedAside:
        undone = renamed(step->other, step->place) && undone;
        break;
      case StepKind::RemovedFolder:
        undone = (::mkdir(encoded(step->place).constData(), step->mode) == 0 &&
                  ::chmod(encoded(step->place).constData(), step->mode) == 0) &&
                 undone;
        break;
    }
  }
  steps_.clear();
  // What could not go back stays in the backup folder rather than be lost.
  if (undone && !backup_.isEmpty()) QDir(backup_).removeRecursively();
  backup_.clear();
}

}  // namespace vm
