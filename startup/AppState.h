#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace vm {

// The program's shared state, grouped by owner. Every window and service
// reaches it through App(); tests reset it with ResetAppState().

// What the start-up knows of its main server (see StartupRequests).
enum class StartupServerReach {
  NotStarting,  // no start-up runs: requests go as always
  Unknown,      // the server has answered no request of this start but the reachability test
  Online,       // the server answered a request of this start other than the reachability test
  Offline,      // the reachability test said no, or a request of this start failed: the rest
                // are skipped
};

// A word to the learner about their folders: a message id and the folders it
// names (shown under the message's text).
struct FolderNotice {
  QString messageId;
  QString detail;
  // A notice told once per reason: the reason, remembered in setup.set so
  // that later starts with the same reason say nothing. Empty: always told.
  QString onceReason;
};

// Set once by the start-up sequence and the environment (paths, roots, switches).
struct Environment {
  QString EditionCode = "VLM";  // "VLM" desktop, "VLQ" campus
  QString ProductCode = "vlm";
  QString DataFolderName = "velmora";
  QString ProgramFolder;  // folder of the running program, no closing "/"
  // The base folder every path below is built from: the folder opened once
  // at the start (a path through the open folder), so that whatever is put
  // in its place later receives nothing.
  QString BaseFolder;
  QString BaseFolderShown;  // its real path, as the learner knows it
  // What the start-up set aside or passed over, told to the learner once
  // the environment is ready; and why the start was refused, when it was.
  std::vector<FolderNotice> FolderNotices;
  QString NoPrivateFolderDetail;
  QString EngineFolder;  // BaseFolder + "/Lexomir/" (with the closing "/")
  QString SetupFilePath;
  QString EngineSettingsFile;
  QString UserDbConnectString;     // path of Velmora.mdb (SQLite)
  QString ErrTypeDbConnectString;  // path of err4list.mdb (SQLite)
  QString ProgramRegistryKey = "software/Orvanta/Velmora";

  // Server roots.
  QString ServerUrlRoot;
  QString WebEnginePublisherRoot;
  QString WebEngineFileServerRoot;
  QString ACServerRoot;
  QString UpdaterUrlRoot;
  QString WebSiteRoot;
  QString WebEngineRoot;   // asked for at run time by FindWebEngine
  QString EngineVersion;   // sent as `enginever`; nothing assigns it, so it stays empty
  QString ServerDateTime;  // from the last "ONLINE" reachability answer

  // Engine switches.
  bool UseWebEngine = true;
  bool UseWebEngineWbank = true;
  bool ShowDetailMessage = false;
  bool DebugWindow = false;

  // The client key sent first in every request; never logged or shown.
  QString ClientKey;

  // Limits of every server request (connect, whole exchange), so that a
  // silent server never freezes the program.
  int RequestConnectTimeoutMs = 10000;
  int RequestTotalTimeoutMs = 30000;
  // The reachability test's own limit to connect and answer: a silent
  // server must not hold the start-up or a gated request for long.
  int OnlineTestTimeoutMs = 5000;
  StartupServerReach StartupReach = StartupServerReach::NotStarting;
  // The main server is on a loopback port of another user's program: the
  // start-up told the learner so (ServerTrust.h) and says nothing more of
  // the server being out of reach.
  bool MainServerNotOwn = false;
  // The time the start-up's requests get together, from the program's start
  // to a usable main bar (the splash's quiet synchronisation included); what
  // is left when it is spent is skipped, as on a server found offline.
  int StartupRequestBudgetMs = 10000;
  // The time the requests of one quiet synchronisation run (the start-up's,
  // the quit's, an essay's closing upload) get together: the bar is parked
  // meanwhile. The quit and an essay's closing upload are also held to a
  // deadline on the clock (CloseProcedure, EssayCheck), which counts the
  // program's own work too. Rows not sent by then stay pending for the next
  // run.
  int QuietSyncBudgetMs = 9000;
  // How long a request may wait before the learner is shown that it waits
  // (the wait box of WaitFlags::SlowRequestWaitId).
  int SlowRequestNoticeMs = 1000;
  // The time a translation of the main bar gets, on the clock, from its
  // first request to its answer: the learner waits in front of its wait box.
  int TranslationWaitMs = 15000;
  // The time the requests of one wait of the campus login (its look-up, or
  // its login with the second try) get together: its wait box 10001 ends
  // within 15 s whatever the server does.
  int CampusWaitBudgetMs = 10000;
};

// The learner's account and settings (setup.set).
struct Account {
  QString UserPno;
  QString UserPassword;  // in memory only; stored protected in setup.set
  QString SyncPno;
  QString FontSize = "MIDDLE";
  QString alwaysOnTop = "1";
  QString autoKeyinPw = "1";
  QString autoCleanHistory = "1";
  QString feedbackErrData = "1";
  QString eduBackground;
  int16_t transformValue = 240;
  int16_t InputFontSize = 12;
  bool CloudLoginOk = false;
  QString ClassPno;     // sent as `cpno`; nothing assigns it, so it stays empty
  QString AccountKind;  // first field of the local engine's argument; nothing assigns it
};

// Hand-off between the main bar, the engine clients and the essay check.
struct EngineHandoff {
  bool EssayChecking = false;
  // A single check (or its translation) or an essay check is under way. The
  // engine and its exchange file serve one check at a time: a single check,
  // an essay check and a re-check from the lists are refused meanwhile.
  bool CheckBusy = false;
  QString EngineResult;
  QString CurrentWorkId;
  QString CurrentWorkTitle;
  QString CurrentEssayId;
  bool SelfTopicMode = false;
  bool RecheckNoSave = false;
  QString ChineseQuery;
  QString WordBankMode;  // kind of the next word-bank look-up ("collo", "similar_2", ...)
  bool EssayResultFresh = false;
  int EssayPos = 1;
  bool EssayFinished = false;
  QString CurrentSentence;
  QString EssayOrgText;            // the essay as typed
  QString EssayNewText;            // the essay with its corrections
  QString EssayWorkText;           // EssayNewText trimmed, CR LF pairs removed
  bool EssayViewFromList = false;  // the essay window shows an essay opened from a list
  bool WorkListOk = false;         // the last assignment-list reply began "OK"
};

// Flags and counters that waits test.
struct WaitFlags {
  QString MessageBoxReply;
  QString MessageDetailText;
  bool UploadDone = false;
  int WaitTicks = 0;
  bool CloudLoginDone = false;
  // The wait box shown while a request waits longer than SlowRequestNoticeMs
  // (start-up "3001", campus login "10001"); empty: none (SlowRequestNotice).
  QString SlowRequestWaitId;
  // The box stays up from the first slow request to the end of the notice
  // (one wait of several requests, one box), and whether it is up now.
  bool SlowRequestBoxKept = false;
  bool SlowRequestBoxUp = false;
};

// The main bar's shared window state and the windows' open flags.
struct WindowState {
  int16_t FormAlphaMax = 240;
  int16_t AlphaStep = 0;  // the main bar's fade step: +10 fading in, -10 fading out
  bool MenuExtended = false;
  bool InputHasFocus = false;
  bool InputStyleOn = false;
  bool SetupReload = false;

  bool MainOpen = false;
  bool SplashOpen = false;
  bool BrowserOpen = false;
  bool SuggestOpen = false;
  bool EssayOpen = false;
  bool EssayActive = false;  // the essay window was activated and is not unloaded
  bool EssayInputEduOpen = false;
  bool EssayCollectOpen = false;
  bool EssayInputFormOpen = false;  // the own-topic dialog
  bool SentencesOpen = false;
  bool DiaryOpen = false;
  bool BindSelectOpen = false;  // the export layout dialog is shown
  bool ErrListOpen = false;
  bool ErrSentenceOpen = false;
  bool CollocationOpen = false;
  bool SetupOpen = false;
  bool FeedbackOpen = false;
};

struct AppState {
  Environment env;
  Account account;
  EngineHandoff handoff;
  WaitFlags wait;
  WindowState windows;
};

// The one accessor of the shared state.
AppState& App();

// Puts every field back to its initial value (tests, and a fresh start).
void ResetAppState();

}  // namespace vm
