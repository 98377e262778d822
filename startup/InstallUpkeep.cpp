#include "startup/InstallUpkeep.h"

#include <QFile>

#include "account/DownloadLog.h"
#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/InstallRecovery.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/Prompts.h"
#include "startup/SetFileLines.h"
#include "startup/SettingsFile.h"
#include "startup/VersionText.h"

namespace vm {
namespace {

const QString kVersionSuffix = QStringLiteral(".version");

QString programFile(const QString& name) { return JoinPath(App().env.ProgramFolder, name); }

QString gizFile(const QString& name) { return programFile(QStringLiteral("giz/") + name); }

// Copies a file in one step (temporary file, then rename) with `mode`.
bool copyPrivate(const QString& from, const QString& to, int mode) {
  auto bytes = ReadFileBytes(from);
  return bytes && WriteFileAtomic(to, *bytes, mode);
}

bool markerIsRight(const QString& markerFile) {
  const QStringList lines = ReadSetFileLines(markerFile);
  return !lines.isEmpty() && lines.first().trimmed() == kDbVersionMarker;
}

// The indexes that marking and synchronising rows by id need. Databases of
// earlier versions were made without them; adding one leaves every row as
// it was. A file that is not such a database is left alone.
void addMissingRecordIndexes(const QString& database) {
  auto db = Database::Open(database);
  if (!db) return;
  db->ExecScript(
      QStringLiteral("CREATE INDEX IF NOT EXISTS oksentence_sid ON oksentence(sid);"
                     "CREATE INDEX IF NOT EXISTS errsentence_id ON errsentence(id);"));
}

const QString kUpkeepWait = QStringLiteral("3001");

// Wait box 3001 while the installation is checked; closed on every path,
// unless the start-up's whole wait, whose box it is too, keeps it up.
class UpkeepProgress {
 public:
  // The box is painted before the work begins, so that its text can be read.
  UpkeepProgress() {
    WaitFlags& wait = App().wait;
    keptByTheWait_ = wait.SlowRequestBoxKept && wait.SlowRequestWaitId == kUpkeepWait;
    if (!keptByTheWait_ || !wait.SlowRequestBoxUp) {
      Prompts().ProgressMsgBox(kUpkeepWait, 0, QString(), "0");
      LetEventsRun();
    }
    if (keptByTheWait_) wait.SlowRequestBoxUp = true;
  }
  ~UpkeepProgress() {
    if (!keptByTheWait_) Prompts().closeForm();
  }

 private:
  bool keptByTheWait_ = false;
};

// A line in debug.log for what an interrupted update left that this start
// did not use or could not complete; it stays for the learner's support.
void tellWhatWasLeft(const InstallRecovery& recovery) {
  if (!recovery.left.isEmpty())
    NoteInDownloadLog(QStringLiteral("an interrupted update was left as it is: ") + recovery.left);
}

}  // namespace

QString UpdaterCopyPath() { return JoinPath(MakerFolder(), QStringLiteral("updater")); }

QString GetFileVersion(const QString& programPath) {
  const QStringList lines = ReadSetFileLines(programPath + kVersionSuffix);
  return lines.isEmpty() ? QString() : lines.first().trimmed();
}

bool FinishInterruptedUpdates(const QString& programFolder, const QString& baseFolder) {
  const InstallRecovery program = RecoverInstallFolder(programFolder);
  tellWhatWasLeft(program);
  if (!baseFolder.isEmpty()) {
    tellWhatWasLeft(RecoverInstallFolder(JoinPath(baseFolder, QStringLiteral("Lexomir"))));
    RemoveKilledDownloads(baseFolder);
  }
  return program.journal == JournalOutcome::Forward || program.journal == JournalOutcome::Backward;
}

void RemoveInterruptedDataWrites() {
  RemoveStrayWriteFiles(DataFolder(), {QStringLiteral("setup.set"), QStringLiteral("vlqcert.set"),
                                       QStringLiteral("websource.set")});
  RemoveStrayWriteFiles(App().env.EngineFolder,
                        {QStringLiteral("registry.set"), QStringLiteral("registry_w.set")});
  RemoveStrayWriteFiles(MakerFolder(), {QStringLiteral("setup.txt"), QStringLiteral("updater"),
                                        QStringLiteral("updater.version"), kUpdateFailureNoteName});
}

void CheckDbVersion() {
  const QString folder = DataFolder();
  if (FolderExists(folder) && markerIsRight(JoinPath(folder, QStringLiteral("dbver.set")))) return;
  EnsurePrivateFolder(folder);
  const QString database = JoinPath(folder, QStringLiteral("Velmora.mdb"));
  if (FileExists(database)) {
    const QString kept = database + QStringLiteral(".old");
    QFile::remove(kept);
    QFile::rename(database, kept);
  }
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
}

bool ExtractDataFiles() {
  UpkeepProgress progress;
  bool ok = true;
  const QString data = DataFolder();
  EnsurePrivateFolder(data);
  const QString database = JoinPath(data, QStringLiteral("Velmora.mdb"));
  if (!FileExists(database)) ok = UnpackDataArchive() && ok;
  addMissingRecordIndexes(database);

  const QString engine = App().env.EngineFolder;
  EnsurePrivateFolder(engine);
  if (!FileExists(JoinPath(engine, QStringLiteral("lexomir2"))) ||
      !FileExists(JoinPath(engine, QStringLiteral("data/err4list.mdb"))))
    ok = ExtractArchive(gizFile(QStringLiteral("Lexomir.giz")), engine).ok && ok;
  return ok;
}

bool UnpackDataArchive() {
  return ExtractArchive(gizFile(QStringLiteral("vlmdata.giz")), DataFolder()).ok;
}

void DeployUpdater() {
  UpkeepProgress progress;
  EnsurePrivateFolder(MakerFolder());
  const QString copy = UpdaterCopyPath();
  const QString source = programFile(QStringLiteral("updater"));
  const QString copyVersion = FileExists(copy) ? GetFileVersion(copy) : QString();
  const QString sourceVersion = FileExists(source) ? GetFileVersion(source) : QString();
  // A copy that others could change is never started, so it is replaced too.
  if (FileExists(source) && (!FileExists(copy) || !IsOwnedAndPrivate(copy) ||
                             IsNewerFileVersion(sourceVersion, copyVersion))) {
    if (copyPrivate(source, copy, 0700))
      copyPrivate(source + kVersionSuffix, copy + kVersionSuffix, 0600);
  }

  // A program run from an update's work folder never hands that folder on.
  if (!IsInstallWorkPath(App().env.ProgramFolder))
    WriteFileAtomic(JoinPath(MakerFolder(), QStringLiteral("setup.txt")),
                    EncodeSetFileLines({App().env.ProgramFolder}));

  const QString waiting = programFile(QStringLiteral("updater0"));
  if (FileExists(waiting) && copyPrivate(waiting, copy, 0700)) {
    if (FileExists(waiting + kVersionSuffix))
      copyPrivate(waiting + kVersionSuffix, copy + kVersionSuffix, 0600);
    QFile::remove(waiting + kVersionSuffix);
    QFile::remove(waiting);
  }
}

bool CheckAccessDriver() {
  if (GetWindowsVersion() != QLatin1String("2.6.1")) return true;
  auto db = Database::Open(App().env.ErrTypeDbConnectString);
  return db && db->Query(QStringLiteral("select * from errtype")).ok;
}

}  // namespace vm
