/*
 * Collects notices in App().env.FolderNotices while the folders are prepared, and shows them later
 * in one pass. The noting functions turn check results into a message id and detail text; the
 * showing function empties the list, logs what was moved and opens the boxes. The reason of a
 * once-only notice is compared with setup.set at showing time, so SetupFilePath may still be unset
 * when the notice is made but must be set before it is shown. The refusal messages bypass the
 * list.
 */
#include "startup/FolderNotices.h"

#include <QStringList>

#include "account/DownloadLog.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

// The folder as the learner knows it: a path under the held base folder is
// given by the folder's real name.
QString shown(const QString& path) {
  // An empty answer means there is no real name to give, so the path is shown as it stands.
  const QString real = RealPathOfHeld(path);
  return real.isEmpty() ? path : real;
}

// The key of setup.set that remembers why TMP was last passed over.
const QString kTmpPassedOverKey = QStringLiteral("TmpPassedOver");

void note(const QString& messageId, const QString& detail, const QString& onceReason = {}) {
  App().env.FolderNotices.push_back(FolderNotice{messageId, detail, onceReason});
}

// True when the notice is to be shown now: always, or, for a notice told
// once per reason, when its reason is not the one told last (which it then
// becomes).
bool toTell(const FolderNotice& notice) {
  if (notice.onceReason.isEmpty()) return true;
  const QString setup = App().env.SetupFilePath;
  // Just the last reason is kept: after reason A and then B, a return of A is told again.
  if (ReadWriteSetFile(setup, "R", kTmpPassedOverKey) == notice.onceReason) return false;
  ReadWriteSetFile(setup, "W", kTmpPassedOverKey, notice.onceReason);
  return true;
}

}  // namespace

QString FolderFaultLine(const FolderCheck& check) {
  const QString folder = shown(check.path);
  switch (check.fault) {
    case FolderFault::None:
      return folder;
    case FolderFault::Missing:
      return folder + QStringLiteral("：不存在，也無法建立");
    case FolderFault::NotFolder:
      return folder + QStringLiteral("：不是資料夾");
    case FolderFault::Link:
      return folder + QStringLiteral("：是一個連結");
    case FolderFault::OtherOwner:
      return folder + QStringLiteral("：屬於其他使用者");
    case FolderFault::OpenToOthers:
      return folder + QStringLiteral("：其他使用者可以寫入");
    // Here check.at is the parent folder concerned and check.why its own fault; a fault other than
    // the two named gets the general wording that others can change it.
    case FolderFault::UnsafeParent:
      return folder + QStringLiteral("：上層資料夾 ") + check.at + QLatin1Char(' ') +
             (check.why == FolderFault::OtherOwner     ? QStringLiteral("屬於其他使用者")
              : check.why == FolderFault::OpenToOthers ? QStringLiteral("其他使用者可以寫入")
                                                       : QStringLiteral("其他使用者可以更動"));
  }
  return folder;
}

void NoteTmpPassedOver(const BaseFolderChoice& choice) {
  if (!choice.tmpPassedOver() || choice.folder.isEmpty()) return;
  const QString reason = FolderFaultLine(choice.tmp);
  // The reason is both the first detail line and the once-only key. The chosen folder is not part
  // of the key, so a change of that folder alone does not bring the notice back.
  note(kTmpPassedOverMessage,
       reason + QStringLiteral("\r\n→ ") + choice.folder + QLatin1Char('/') +
           App().env.DataFolderName,
       reason);
}

void NoteFolderSetAside(const QString& folder, const PrivateFolderResult& result) {
  // An empty name means nothing was moved, so InitEnvironment can call this for each folder
  // without asking first.
  if (result.setAsideAs.isEmpty()) return;
  // EngineFolder ends in a slash, which is cut off for display; the size test keeps a bare "/"
  // from becoming empty.
  QString path = shown(folder);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  note(kFolderSetAsideMessage, path + QStringLiteral(" → ") + shown(result.setAsideAs));
}

void NoteEntriesSetAside(const std::vector<SetAsideEntry>& entries) {
  QStringList lines;
  for (const SetAsideEntry& entry : entries)
    lines << shown(entry.path) + QStringLiteral(" → ") + shown(entry.as);
  if (lines.isEmpty()) return;
  // InitEnvironment calls this once per folder and perhaps again for the database, so later lines
  // are added to the notice already waiting.
  for (FolderNotice& notice : App().env.FolderNotices) {
    if (notice.messageId != kEntriesSetAsideMessage) continue;
    notice.detail += QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
    return;
  }
  note(kEntriesSetAsideMessage, lines.join(QStringLiteral("\r\n")));
}

void ShowFolderNotices() {
  std::vector<FolderNotice> notices;
  // The shared list is emptied before a box opens, so a notice added meanwhile waits for the next
  // call and cannot disturb this loop.
  notices.swap(App().env.FolderNotices);
  for (const FolderNotice& notice : notices) {
    if (notice.messageId == kFolderSetAsideMessage || notice.messageId == kEntriesSetAsideMessage)
      for (const QString& line : notice.detail.split(QStringLiteral("\r\n")))
        AppendDownloadLogLine(QStringLiteral("不屬於您而已移開：") + line);
    if (!toTell(notice)) continue;
    App().wait.MessageDetailText = notice.detail;
    Prompts().MessageBox(notice.messageId, 1, QStringLiteral("OK"), QStringLiteral("0"));
  }
}

QString NoPrivateFolderLines(const BaseFolderChoice& choice) {
  QStringList lines;
  // A folder with no path or no fault is left out. The answer can therefore be empty, and
  // TakeBaseFolder then uses the chosen folder's path as the detail.
  for (const FolderCheck& check : {choice.tmp, choice.data})
    if (!check.path.isEmpty() && check.fault != FolderFault::None) lines << FolderFaultLine(check);
  return lines.join(QStringLiteral("\r\n"));
}

void ShowLockNotTaken(const QString& detail) {
  qCritical("Velmora: the lock file cannot be taken: %s", qPrintable(detail));
  App().wait.MessageDetailText = detail;
  Prompts().MessageBox(kLockNotTakenMessage, 1, QStringLiteral("OK"), QStringLiteral("1"));
}

void ShowNoPrivateFolder() {
  const QString detail = App().env.NoPrivateFolderDetail;
  // The line ends are changed in a copy, so the error output gets plain LF while the box keeps CR
  // LF.
  qCritical(
      "Velmora: no private data folder; a folder of this user that nobody else can "
      "change is needed.\n%s",
      qPrintable(QString(detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
  App().wait.MessageDetailText = detail;
  Prompts().MessageBox(kNoPrivateFolderMessage, 1, QStringLiteral("OK"), QStringLiteral("1"));
}

}  // namespace vm
