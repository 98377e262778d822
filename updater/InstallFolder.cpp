/*
 * Decides which folders an update may write into and starts their recovery. Candidate paths from
 * the hand-over file, the updater's own folder or the engine's place under the base folder all
 * pass through checkedFolder, and callers must look at the trusted flag of its result before using
 * the folder.
 */
#include "updater/InstallFolder.h"

#include <QDir>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "platform/InstallRecovery.h"

namespace vm {
namespace {

InstallFolderChoice refused(const QString& folder, const QString& why) {
  return {folder, false, why};
}

// Closing slashes go first, so "/opt/app//" becomes "/opt/app", while "/" alone stays as it is.
InstallFolderChoice checkedFolder(QString folder) {
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
    return refused(folder, "not an absolute folder");
  if (!FolderExists(folder) || !IsOwnedAndPrivate(folder))
    return refused(folder, "not a folder of the user's own");
  return {folder, true, {}};
}

// The first line of the file, decoded from the system code page.
QString firstLine(const QByteArray& bytes) {
  // Without a line break the whole content is the line; an empty file gives an empty path, which
  // checkedFolder refuses.
  qsizetype end = bytes.indexOf('\n');
  QByteArray line = end < 0 ? bytes : bytes.left(end);
  if (line.endsWith('\r')) line.chop(1);
  return FromCp950(line);
}

}  // namespace

QString UpdaterMakerFolder(const QString& tempFolder) {
  return JoinPath(tempFolder, QStringLiteral("Orvanta"));
}

InstallFolderChoice ChooseInstallFolder(const QString& tempFolder, const QString& ownFolder) {
  const QString maker = UpdaterMakerFolder(tempFolder);
  const QString handOver = JoinPath(maker, QStringLiteral("setup.txt"));
  // Only a missing file leads to the updater's own folder; one that exists but fails a check ends
  // in a refusal.
  if (!FileExists(handOver)) return checkedFolder(ownFolder);
  // The folder counts as much as the file, since write access to a folder is enough to replace a
  // file in it.
  if (!IsOwnedAndPrivate(maker) || !IsOwnedAndPrivate(handOver))
    return refused(QString(), "the hand-over file is not the user's own");
  const auto bytes = ReadFileBytes(handOver);
  if (!bytes) return refused(QString(), "cannot read the hand-over file");
  return checkedFolder(firstLine(*bytes));
}

namespace {

QString engineFolder(const QString& tempFolder) {
  return JoinPath(tempFolder, QStringLiteral("Lexomir"));
}

}  // namespace

void RecoverInstallFolders(const QString& tempFolder, const QString& ownFolder) {
  if (tempFolder.isEmpty()) return;
  const InstallFolderChoice program = ChooseInstallFolder(tempFolder, ownFolder);
  if (program.trusted) RecoverInstallFolder(program.folder);
  // Judged apart from the program folder, so a refusal there does not stop this recovery; a
  // missing engine folder is skipped, not created.
  const InstallFolderChoice engine = checkedFolder(engineFolder(tempFolder));
  if (engine.trusted) RecoverInstallFolder(engine.folder);
  RemoveKilledDownloads(tempFolder);
}

InstallFolderChoice EngineUpdateFolder(const QString& tempFolder) {
  const QString engine = engineFolder(tempFolder);
  // The result can go unread because checkedFolder refuses a folder that is still missing or not
  // private.
  EnsurePrivateFolder(engine);
  return checkedFolder(engine);
}

}  // namespace vm
