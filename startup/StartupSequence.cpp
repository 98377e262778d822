#include "startup/StartupSequence.h"

#include <optional>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/DatabaseOwner.h"
#include "startup/Environment.h"
#include "startup/FolderNotices.h"
#include "startup/InstallUpkeep.h"
#include "startup/RequestBudget.h"
#include "startup/ScreenCheck.h"
#include "startup/ServerRequest.h"
#include "startup/SetupSettings.h"
#include "startup/VersionCheck.h"
#include "startup/VersionText.h"

namespace vm {
namespace {

StartupSeams withDefaults(StartupSeams seams) {
  if (!seams.isStandardDpi) seams.isStandardDpi = IsStandardDpi;
  if (!seams.getServerVersion) seams.getServerVersion = GetServerVersion;
  if (!seams.startProgram)
    seams.startProgram = [](const QString& program, const QStringList& arguments) {
      return StartProgram(program, arguments);
    };
  if (seams.localVersion.isEmpty()) seams.localVersion = ProgramVersionText();
  return seams;
}

// The learner's settings are read with the server's copy of them first.
void fetchServerSettingsFromServer(const QString&) {
  SyncUserSettings(App().account.UserPno, QStringLiteral("r"));
}

// Settings the learner saved whose server copy was never confirmed go to the
// server instead: the learner's last choice wins.
bool sendOwnSettingsToServer(const QString&) {
  return SyncUserSettings(App().account.UserPno, QStringLiteral("w"));
}

// Nowhere to keep the learner's records from other users: the program ends
// and says which folders it tried and why, on screen and on its error output.
StartupOutcome noPrivateFolder() {
  ShowNoPrivateFolder();
  return StartupOutcome::NoPrivateFolder;
}

}  // namespace

int StartupExitCode(StartupOutcome outcome) {
  return outcome == StartupOutcome::NoPrivateFolder || outcome == StartupOutcome::LockNotTaken ? 1
                                                                                               : 0;
}

QString EditionFromCommandLine(const QStringList& arguments) {
  const QString word = arguments.join(QLatin1Char(' ')).trimmed().toUpper();
  return word.isEmpty() ? QStringLiteral("VLM") : word;
}

StartupSequence::StartupSequence(StartupSeams seams) : seams_(withDefaults(std::move(seams))) {}

// Another Velmora of the user running here ends this start silently; a lock
// that cannot be taken for any other reason is told, with why.
StartupOutcome StartupSequence::lockNotTaken() {
  if (instance_.Refusal().isEmpty()) return StartupOutcome::SecondInstance;
  ShowLockNotTaken(instance_.Refusal());
  return StartupOutcome::LockNotTaken;
}

bool StartupSequence::runCampusLogin() {
  App().account.CloudLoginOk = false;
  App().wait.CloudLoginDone = false;
  if (!seams_.showCampusLogin) return false;
  // The login names the campus server and may be tried again and again:
  // its requests go as always, and the start-up learns of the campus
  // server afresh after it.
  Environment& env = App().env;
  env.StartupReach = StartupServerReach::NotStarting;
  {
    // The learner's own time in the login window costs the start-up nothing.
    const RequestBudgetsAside loginTime;
    // The login window shows its own wait boxes.
    const SlowRequestNotice ownBoxes{QString()};
    seams_.showCampusLogin();
    WaitUntil([] { return App().wait.CloudLoginDone; });
  }
  env.StartupReach = StartupServerReach::Unknown;
  return App().account.CloudLoginOk;
}

StartupOutcome StartupSequence::Run(const QStringList& arguments) {
  App().env.EditionCode = EditionFromCommandLine(arguments);
  // The program folder is where this program was started, taken before the
  // recovery below can move the program's file.
  if (App().env.ProgramFolder.isEmpty()) App().env.ProgramFolder = ProgramFolder();
  // The base folder is chosen and opened once, here; every path under it
  // reaches the opened folder, so a link re-pointed or a folder swapped in
  // its place later receives nothing.
  if (!TakeBaseFolder()) return noPrivateFolder();
  if (!instance_.Acquire(App().env.BaseFolderShown)) return lockNotTaken();
  if (FinishInterruptedUpdates(App().env.ProgramFolder, App().env.BaseFolder) &&
      !IsRunningProgramFile(ProgramFile())) {
    // The folder now holds a whole version whose program is another file:
    // that program runs in this one's place (RunInstead returns only when it
    // cannot).
    instance_.Release();
    RunInstead(ProgramFile());
    if (!instance_.Acquire(App().env.BaseFolderShown)) return lockNotTaken();
  }
  if (!seams_.isStandardDpi()) {
    if (seams_.showDpiWarning) seams_.showDpiWarning();
    return StartupOutcome::NonStandardDpi;
  }

  const StartupRequests startupRequests;
  // Until the main bar comes, nothing else on the screen tells the learner
  // that the program waits for its server. The start-up's waiting is one
  // step to the learner: once shown, the box stays until it ends.
  std::optional<SlowRequestNotice> waitBox(std::in_place, QStringLiteral("3001"),
                                           SlowRequestNotice::Span::WholeWait);
  SetServerSettingsFetcher(fetchServerSettingsFromServer);
  SetServerSettingsSender(sendOwnSettingsToServer);
  if (!InitEnvironment(seams_.openDeveloperWindow)) return noPrivateFolder();
  RemoveInterruptedDataWrites();
  ShowFolderNotices();
  CheckDbVersion();
  ExtractDataFiles();
  DeployUpdater();
  // The news matters to the learner alone: it is asked only of a server
  // known to answer, so a silent server holds the start-up for the
  // reachability test's limit once, not for the news page's limit before it.
  if (App().env.StartupReach == StartupServerReach::Online || IsServerOnline())
    CheckPublisherNews(seams_.showNews);

  if (App().env.EditionCode == QLatin1String("VLQ") && !runCampusLogin())
    return StartupOutcome::CampusLoginFailed;
  // The account is known now (settings file or campus login): from here on
  // the learner database in place is its own.
  ClaimDatabaseFor(App().account.UserPno);

  const VersionCheckSeams versionSeams{seams_.getServerVersion, seams_.uploadPendingRecords,
                                       seams_.startProgram};
  switch (RunVersionCheck(seams_.localVersion, versionSeams)) {
    case VersionCheckResult::ReinstallRefused:
      return StartupOutcome::ReinstallRefused;
    case VersionCheckResult::UpdaterStarted:
      return StartupOutcome::UpdaterStarted;
    case VersionCheckResult::GoOn:
      break;
  }
  if (!CheckAccessDriver()) return StartupOutcome::DatabaseDriverMissing;
  // From here the splash and the synchronisation show their own boxes.
  waitBox.reset();

  if (seams_.showMainBar) seams_.showMainBar();
  if (seams_.showSplash) seams_.showSplash();
  return StartupOutcome::Running;
}

}  // namespace vm
