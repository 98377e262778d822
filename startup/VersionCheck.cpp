#include "startup/VersionCheck.h"

#include "platform/Files.h"
#include "platform/InstallRecovery.h"
#include "startup/AppState.h"
#include "startup/DataFolderReset.h"
#include "startup/Environment.h"
#include "startup/Prompts.h"
#include "startup/RecordIds.h"
#include "startup/ServerRequest.h"
#include "startup/VersionText.h"

namespace vm {
namespace {

const QString kUpdaterMode = QStringLiteral("vlm_updater");
const QString kReinstallerMode = QStringLiteral("vlm_reinstaller");

// The server's version for `type`, or empty when it could not be had: the
// failure word and anything else that is no version text (an error page, an
// "ERR_..." word) would otherwise pass for a newer version. Blanks and line
// ends around the version (a reply ending in CR LF) are no part of it.
std::optional<QString> serverVersion(const VersionCheckSeams& seams, const QString& type) {
  const QString reply = seams.getServerVersion ? seams.getServerVersion(type) : kConnectFailed;
  if (reply == kConnectFailed) return std::nullopt;
  const QString version = reply.trimmed();
  if (!IsVersionText(version)) return std::nullopt;
  return version;
}

VersionCheckResult connectionLost() {
  // A main server that is another user's program was named to the learner
  // already: the network is not the reason.
  if (!App().env.MainServerNotOwn) Prompts().MessageBox("1", 1, "OK", "1");
  return VersionCheckResult::GoOn;
}

// Rows of these learners have not reached the server: a new database would
// strand them. When only the learner in use waits, its upload failed just
// now (message 1); rows of another learner wait for that learner's own
// start, which the message names.
VersionCheckResult recordsWaiting(const QStringList& learners) {
  const QString current = App().account.UserPno;
  if (!current.isEmpty() && learners == QStringList{current}) return connectionLost();
  QStringList names;
  for (const QString& learner : learners)
    names << (learner.isEmpty() ? QStringLiteral("桌面版尚未設定帳號時的記錄") : learner);
  App().wait.MessageDetailText = names.join(QStringLiteral("、"));
  Prompts().MessageBox("48", 1, "OK", "1");
  return VersionCheckResult::GoOn;
}

VersionCheckResult updaterMissing() {
  Prompts().MessageBox("5", 1, "OK", "1");
  return VersionCheckResult::GoOn;
}

// An update the updater could not install left why in the maker's folder:
// the offer that follows says it under its question, so the learner is not
// asked again without a word.
void tellWhyTheLastUpdateFailed() {
  const QString note = JoinPath(MakerFolder(), kUpdateFailureNoteName);
  if (!IsOwnedAndPrivate(note)) return;
  const auto bytes = ReadFileBytes(note);
  const QString why = bytes ? QString::fromUtf8(*bytes).simplified() : QString();
  if (!why.isEmpty()) App().wait.MessageDetailText = QStringLiteral("上次的更新沒有完成: ") + why;
}

bool learnerSaysYes(const QString& messageId) {
  tellWhyTheLastUpdateFailed();
  return Prompts().MessageBox(messageId, 2, "YES_NO", "3") == QLatin1String("YES");
}

VersionCheckResult mandatoryReinstall(const VersionCheckSeams& seams) {
  if (!learnerSaysYes("47")) {
    Prompts().MessageBox("471", 1, "OK", "3");
    return VersionCheckResult::ReinstallRefused;
  }
  if (!StartUpdater(kReinstallerMode, seams.startProgram)) return updaterMissing();
  return VersionCheckResult::UpdaterStarted;
}

// Update kind "9" asks for a new installation, "8" brings a new database
// (pending rows are sent first, and the data folder is set aside once the
// updater runs; an updater that cannot start leaves it untouched), any other
// kind updates in place. A new database would strand the rows the server has
// not confirmed, of the learner in use or of another learner whose database
// waits set aside: while any is left, the update waits for a later start
// (the learner is told why, and the program runs on).
VersionCheckResult offeredUpdate(const VersionCheckSeams& seams, const QString& current) {
  const QString kind = GetMinorVersionDigit(current);
  const bool reinstall = kind == QLatin1String("9");
  const bool newDatabase = kind == QLatin1String("8");
  if (!learnerSaysYes(reinstall ? "47" : "4")) return VersionCheckResult::GoOn;
  if (!IsUpdaterCopyUsable()) return updaterMissing();
  if (newDatabase) {
    UploadPendingBeforeUpdate(seams.uploadPendingRecords);
    const QStringList waiting = LearnersWithUnsentRecords();
    if (!waiting.isEmpty()) return recordsWaiting(waiting);
  }
  if (!StartUpdater(reinstall ? kReinstallerMode : kUpdaterMode, seams.startProgram))
    return updaterMissing();
  if (newDatabase) MoveDataFolderAside();
  return VersionCheckResult::UpdaterStarted;
}

}  // namespace

VersionCheckResult RunVersionCheck(const QString& localVersion, const VersionCheckSeams& seams) {
  const auto current = serverVersion(seams, QStringLiteral("vlm"));
  if (!current) return connectionLost();
  const auto last = serverVersion(seams, QStringLiteral("big"));
  if (!last) return connectionLost();
  if (IsGreaterVersionText(*last, localVersion)) return mandatoryReinstall(seams);
  if (IsGreaterVersionText(*current, localVersion)) return offeredUpdate(seams, *current);
  return VersionCheckResult::GoOn;
}

}  // namespace vm
