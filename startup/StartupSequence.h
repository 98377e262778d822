#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "startup/ServerRequests.h"
#include "startup/SingleInstance.h"
#include "startup/UpdaterStart.h"

namespace vm {

// What the start-up needs of windows and other subsystems. The application
// wires the windows; every seam left empty is skipped (the campus login,
// left empty, counts as a failed login).
struct StartupSeams {
  // The screen check; the default asks the primary screen.
  std::function<bool()> isStandardDpi;
  // The standard warning box (kDpiWarningTitle, kDpiWarningText), modal.
  std::function<void()> showDpiWarning;
  // The developer window, shown not modal when debug.ini asks for it.
  std::function<void()> openDeveloperWindow;
  // The publisher's news window, modal.
  NewsWindow showNews;
  // Shows the campus login window, not modal. The window reports through
  // CloudLoginOk and CloudLoginDone, and sets CloudLoginDone however it closes.
  std::function<void()> showCampusLogin;
  // The server's version for a type; the default is GetServerVersion.
  std::function<QString(const QString& type)> getServerVersion;
  // The upload-only synchronisation run, to its end (before an update that
  // brings a new database).
  std::function<void()> uploadPendingRecords;
  // Starts a program with an argument vector; the default is StartProgram.
  ProgramStarter startProgram;
  // The main bar (whose loading loads the splash) and the splash.
  std::function<void()> showMainBar;
  std::function<void()> showSplash;
  // The program's own version; the default is ProgramVersionText().
  QString localVersion;
};

enum class StartupOutcome {
  Running,            // the main bar is up; the program runs
  SecondInstance,     // another instance runs: end at once, silently
  NonStandardDpi,     // the screen is not at 96 dpi: end after the warning
  CampusLoginFailed,  // the campus login failed or was cancelled: end
  ReinstallRefused,   // a mandatory reinstall was refused: end
  UpdaterStarted,     // the updater took over: end
  DatabaseDriverMissing,
  NoPrivateFolder,  // no base folder that only the user can write: end
  LockNotTaken,     // a lock file stands in the way (not a running instance): end after saying why
};

// The exit status of a program whose start-up ended with `outcome` short of
// running: 1 when it was refused for want of a private data folder or of its
// lock (failures the caller must see), 0 for every other end.
int StartupExitCode(StartupOutcome outcome);

// The edition word of the command line (the arguments after the program's
// name): trimmed and upper-cased; empty gives "VLM".
QString EditionFromCommandLine(const QStringList& arguments);

// The start-up of the main program: edition, single instance, screen check,
// environment, installation upkeep, publisher news, campus login, version
// check, database driver check, main bar and splash, in this order. The
// object holds the single-instance lock and must live as long as the program.
class StartupSequence {
 public:
  explicit StartupSequence(StartupSeams seams = {});
  StartupOutcome Run(const QStringList& arguments);

 private:
  bool runCampusLogin();
  StartupOutcome lockNotTaken();
  SingleInstance instance_;
  StartupSeams seams_;
};

}  // namespace vm
