#include "startup/ui/AppWiring.h"

#include <unistd.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "account/SyncRun.h"
#include "account/ui/AccountWindows.h"
#include "account/ui/frmVLQLogin.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "essay/ui/EssayTopicsWindows.h"
#include "essay/ui/EssayWindows.h"
#include "records/ui/ErrorStatisticsInstall.h"
#include "records/ui/LookupInstall.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmCollocation.h"
#include "records/ui/frmErrList.h"
#include "records/ui/frmErrSentence.h"
#include "startup/AppState.h"
#include "startup/ProgramEnd.h"
#include "startup/ScreenCheck.h"
#include "startup/ui/DebugWindow.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/ToolkitTranslations.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserProfile.h"
#include "startup/ui/browser/BrowserSchemes.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

bool endRequested = false;
bool programLoopRunning = false;

bool hasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The browser engine's sandbox refuses to start for root and then ends the
// whole process, windows and all. Only a machine whose user has switched the
// sandbox off (as the test machines do) may run the program as root.
bool browserSandboxSwitchedOff() {
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return hasEnvironment("QTWEBENGINE_DISABLE_SANDBOX") ||
         (flags && std::strstr(flags, "--no-sandbox"));
}

// EndProgramNow(): the learner chose to end at once (no close procedure).
// Outside any event loop (the start-up between its waits) the request is
// left for main(), which ends when the start-up returns. From the program's
// own event loop, that loop ends and main() returns. From inside a wait that
// runs an event loop of its own the stack cannot unwind: once the loops are
// told to end, every wait would spin without events, waiting for something
// that no longer comes. Then the windows close and the process ends where it
// stands; everything the program keeps is already on disk (every statement
// commits, settings files are replaced whole) and the instance lock of an
// ended process is taken over by the next start.
void endProgramAtOnce() {
  endRequested = true;
  const int loopLevel = QThread::currentThread()->loopLevel();
  if (loopLevel == 0) return;
  if (programLoopRunning && loopLevel == 1) {
    QCoreApplication::exit(0);
    return;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  std::fflush(nullptr);
  ::_exit(0);
}

void showDpiWarning() {
  QMessageBox box(QMessageBox::Warning, kDpiWarningTitle, kDpiWarningText, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

// The session ends (the desktop logs out) while the program runs: the main
// bar closes the program in order, as when the learner quits.
void endWithTheSession() {
  if (App().windows.MainOpen) MainBar().CloseAppProcdure();
}

// A synchronisation run parks and disables the main bar while it lasts
// (when the bar is there: the upload before an update runs before it).
SyncMainBar mainBarForSync() {
  return {[] {
            QWidget* bar = MainBarWindow();
            return bar ? ParkWindow(bar) : 0.0;
          },
          [](double left) {
            if (QWidget* bar = MainBarWindow()) UnparkWindow(bar, left);
          },
          [](bool enabled) {
            if (QWidget* bar = MainBarWindow()) bar->setEnabled(enabled);
          }};
}

}  // namespace

bool PrepareBeforeApplication() {
  if (::geteuid() == 0 && !browserSandboxSwitchedOff()) {
    std::fprintf(stderr,
                 "Velmora: the browser engine does not run as root; start Velmora as a normal "
                 "user.\n");
    return false;
  }
  RegisterBrowserSchemes();
  if (!hasEnvironment("QT_QPA_PLATFORM") && hasEnvironment("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

void InstallWindowServices() {
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  // The browser engine's report of its set-up is of no use to the learner;
  // QT_LOGGING_RULES still brings it back.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  // The program ends through the main bar's close procedure (or at once
  // through EndProgramNow), never because some window was the last to close.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, &endWithTheSession);
  MessageWindow::Install();
  InstallFontStandIns();
  InstallToolkitTranslations();
  SetProgramEndHandler(endProgramAtOnce);
  // The splash runs the quiet synchronisation when an account is known.
  SplashWindow::SetSeams({&SyncProgress, &BrowserGoNavigate,
                          [] {
                            if (App().windows.MainOpen) MainBar().KeepTypedKeys();
                          },
                          [] {
                            if (App().windows.MainOpen) MainBar().TypeKeptKeys();
                          }});
  SetSyncMainBar(mainBarForSync());
}

StartupSeams WindowStartupSeams() {
  StartupSeams seams;
  seams.showDpiWarning = showDpiWarning;
  seams.openDeveloperWindow = [] { DebugWindow::Instance().Load(); };
  seams.showNews = ShowPublisherNews;
  seams.showCampusLogin = ShowCampusLoginWindow;
  // Before an update that empties the data folder, unsent rows go to the
  // server first (rows still unsent then are kept aside).
  seams.uploadPendingRecords = UploadPendingRecords;
  // The main bar's loading also loads the splash and starts its hide timer.
  // The close procedure uploads the new rows before the program ends.
  seams.showMainBar = [] {
    // Every window the bar's menu and pop-up open is installed before the
    // bar loads.
    InstallAccountWindows();
    InstallRecordWindows();
    InstallErrorStatistics();
    InstallLookupWindow();
    InstallEssayTopics();
    // The essay report opens from the browser window's links; the essay check
    // reaches the browser window and the synchronisation. (Installed here,
    // after the single-instance check: it creates the browser window.)
    InstallEssayWindows();
    MainBar().SetUploadRun([] { SyncProgress("UPLOAD"); });
    MainBar().Load();
  };
  seams.showSplash = [] { SplashWindow::Instance().ShowSplash(); };
  return seams;
}

bool ProgramEndRequested() { return endRequested; }

void ReleaseWindowsAtQuit() {
  // The windows first: each deletes its browser controls and their pages.
  // The browser window goes last of them, since the others navigate it.
  ReleaseSuggestWindow();
  ReleaseCollocationWindow();
  ReleaseErrSentenceWindow();
  ReleaseErrListWindow();
  ReleaseRecordWindows();
  ReleaseEssayWindows();
  ReleaseEssayTopicsWindows();
  ReleaseAccountWindows();
  ReleaseBrowserWindow();
  // Then the profile the pages shared, before the browser engine shuts down
  // with the application object.
  ReleaseBrowserProfile();
}

int RunProgramLoop() {
  programLoopRunning = true;
  const int code = QApplication::exec();
  programLoopRunning = false;
  return code;
}

}  // namespace vm
