#include "startup/Environment.h"

#include <QSysInfo>
#include <QUrl>

#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/FolderNotices.h"
#include "startup/InstallUpkeep.h"
#include "startup/ServerTrust.h"
#include "startup/SettingsFile.h"
#include "startup/SetupSettings.h"

namespace vm {
namespace {

// The roots debug.ini may give per edition, as EditionCode + suffix.
struct RootKey {
  const char* suffix;
  QString Environment::*root;
};
const RootKey kRootKeys[] = {
    {"_WebEnginePublisherRoot", &Environment::WebEnginePublisherRoot},
    {"_ACServerRoot", &Environment::ACServerRoot},
    {"_ServerUrlRoot", &Environment::ServerUrlRoot},
    {"_WebEngineFileServerRoot", &Environment::WebEngineFileServerRoot},
    {"_UpdaterUrlRoot", &Environment::UpdaterUrlRoot},
    // The manual and service pages; without it they come from the main
    // server's root, so that a debug.ini naming its servers leaves none of
    // the program's pages at the build's address.
    {"_WebSiteRoot", &Environment::WebSiteRoot},
};

// The build's defaults: one root for the main server, the campus server and
// the web site, and a bare update host for the updater. A run
// that starts a server of its own names it in VELMORA_SERVER_ROOT (an http
// address), which then takes the place of the build's address for all of
// them, so that nothing of the run reaches whatever else listens there.
const char kRunServerVariable[] = "VELMORA_SERVER_ROOT";

QString runServerRoot() {
  QString root = qEnvironmentVariable(kRunServerVariable).trimmed();
  if (!IsHttpUrl(root)) return QString();
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root;
}

QString defaultServerRoot() {
  const QString root = runServerRoot();
  return root.isEmpty() ? QStringLiteral(VELMORA_DEFAULT_SERVER) : root;
}

QString defaultUpdateHost() {
  const QUrl root(runServerRoot());
  if (root.isEmpty()) return QStringLiteral(VELMORA_DEFAULT_UPDATE_HOST);
  return root.port() < 0 ? root.host()
                         : root.host() + QLatin1Char(':') + QString::number(root.port());
}

bool isTrue(const QString& value) { return value.toLower() == QLatin1String("true"); }

void readDebugIni(Environment& env, const std::function<void()>& openDeveloperWindow) {
  const QString ini = JoinPath(env.ProgramFolder, QStringLiteral("debug.ini"));
  if (!FileExists(ini)) return;
  auto read = [&ini](const QString& key) { return ReadWriteSetFile(ini, "R", key); };
  env.UseWebEngine = isTrue(read("WebEngine"));
  env.UseWebEngineWbank = isTrue(read("WebEngineWbank"));
  env.ShowDetailMessage = isTrue(read("DetailMessage"));
  for (const RootKey& key : kRootKeys) {
    QString value = read(env.EditionCode + QLatin1String(key.suffix));
    if (!value.isEmpty()) env.*key.root = value;
  }
  env.DebugWindow = isTrue(read("DebugWindow"));
  if (env.DebugWindow && openDeveloperWindow) openDeveloperWindow();
}

void setIfEmpty(QString& root, const QString& value) {
  if (root.isEmpty()) root = value;
}

void applyEditionDefaults(Environment& env) {
  const bool campus = env.EditionCode == QLatin1String("VLQ");
  if (!campus && env.EditionCode != QLatin1String("VLM")) return;
  // The main server, the campus server and the web site share one root.
  const QString server = defaultServerRoot();
  setIfEmpty(env.WebEnginePublisherRoot, server);
  setIfEmpty(env.ServerUrlRoot, server);
  setIfEmpty(env.WebEngineFileServerRoot, server);
  if (campus) {
    setIfEmpty(env.ACServerRoot, server);
    env.UpdaterUrlRoot.clear();  // the campus login names the update host
  } else {
    setIfEmpty(env.UpdaterUrlRoot, defaultUpdateHost());
  }
  setIfEmpty(env.WebSiteRoot, env.ServerUrlRoot);
}

// The exchange file starts every run in its reset state, with synChk at "0".
void resetEngineExchangeFile(const QString& file) {
  RewriteEngineSettings("RESET");
  const QString resetValues[][2] = {
      {"col_suggestion", "0"}, {"collocationListHtm", ""}, {"errcode", "0"}, {"findMistake", "0"},
      {"qcode", "0"},          {"sentence", "0"},          {"htm4chk", ""},
  };
  for (const auto& [key, value] : resetValues) ReadWriteSetFile(file, "W", key, value);
  const QString synChk = ReadWriteSetFile(file, "R", "synChk");
  if (synChk != QLatin1String("0") && synChk != QLatin1String("1"))
    ReadWriteSetFile(file, "W", "synChk", "0");
}

}  // namespace

QString GetWindowsVersion() {
  return QSysInfo::kernelType() + QLatin1Char('.') + QSysInfo::kernelVersion();
}

QString DataFolder() { return JoinPath(App().env.BaseFolder, App().env.DataFolderName); }

QString MakerFolder() { return JoinPath(App().env.BaseFolder, QStringLiteral("Orvanta")); }

void BuildConnectionStrings() {
  Environment& env = App().env;
  env.UserDbConnectString = JoinPath(env.BaseFolder, QStringLiteral("velmora/Velmora.mdb"));
  env.ErrTypeDbConnectString =
      JoinPath(env.BaseFolder, QStringLiteral("Lexomir/data/err4list.mdb"));
}

bool TakeBaseFolder() {
  Environment& env = App().env;
  const BaseFolderChoice choice = ChooseBaseFolder();
  env.BaseFolder = HoldFolder(choice.folder);
  if (env.BaseFolder.isEmpty()) {
    env.NoPrivateFolderDetail = NoPrivateFolderLines(choice);
    if (env.NoPrivateFolderDetail.isEmpty()) env.NoPrivateFolderDetail = choice.folder;
    return false;
  }
  env.BaseFolderShown = choice.folder;
  NoteTmpPassedOver(choice);
  return true;
}

bool InitEnvironment(const std::function<void()>& openDeveloperWindow) {
  Environment& env = App().env;
  env.ProductCode = QStringLiteral("vlm");
  env.DataFolderName = QStringLiteral("velmora");
  env.ShowDetailMessage = false;
  env.UseWebEngine = true;
  env.UseWebEngineWbank = true;
  env.ClientKey = QStringLiteral(VELMORA_CLIENT_KEY);
  if (env.ProgramFolder.isEmpty()) env.ProgramFolder = ProgramFolder();

  readDebugIni(env, openDeveloperWindow);
  applyEditionDefaults(env);
  NoteForeignServers();

  if (env.BaseFolder.isEmpty() && !TakeBaseFolder()) return false;
  if (env.BaseFolderShown.isEmpty()) env.BaseFolderShown = env.BaseFolder;
  BuildConnectionStrings();

  App().windows.MenuExtended = false;
  App().windows.InputHasFocus = false;
  env.ProgramRegistryKey = QStringLiteral("software/Orvanta/Velmora");

  env.EngineFolder = JoinPath(env.BaseFolder, QStringLiteral("Lexomir")) + QLatin1Char('/');
  env.SetupFilePath = JoinPath(DataFolder(), QStringLiteral("setup.set"));
  env.EngineSettingsFile = env.EngineFolder + QStringLiteral("registry.set");

  // What is found in place of a folder of ours and is not the user's own is
  // moved aside, and the learner told; the folder is then made afresh like a
  // missing one. A folder of the user only too open is closed and kept.
  for (const QString& folder : {DataFolder(), env.EngineFolder, MakerFolder()}) {
    const PrivateFolderResult result = RequirePrivateFolder(folder);
    if (!result.ok) {
      FolderCheck check{
          folder, result.found == FolderFault::None ? FolderFault::OpenToOthers : result.found,
          folder};
      env.NoPrivateFolderDetail = FolderFaultLine(check);
      return false;
    }
    NoteFolderSetAside(folder, result);
    NoteEntriesSetAside(result.entriesSetAside);
  }
  // The learner's records go only into their own file with no other name:
  // another database at its name (one left in a folder an earlier start
  // closed) is set aside too, and a fresh one unpacked in its place.
  if (EntryExists(env.UserDbConnectString) && !IsOwnPlainFile(env.UserDbConnectString)) {
    const QString aside = SetAside(env.UserDbConnectString);
    if (!aside.isEmpty()) NoteEntriesSetAside({{env.UserDbConnectString, aside}});
  }
  if (!FolderExists(env.EngineFolder) || !FolderExists(DataFolder())) ExtractDataFiles();

  resetEngineExchangeFile(env.EngineSettingsFile);
  LoadSetupSettings();
  return true;
}

}  // namespace vm
