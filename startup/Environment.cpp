#include "startup/Environment.h"

#include <QSysInfo>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/FolderNotices.h"
#include "startup/InstallUpkeep.h"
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
};

// The build's defaults: the main server, the campus server and the web site
// share one root; the update host is a bare host for the updater.
const QString kMainServerRoot = QStringLiteral(VELMORA_DEFAULT_SERVER);
const QString kCampusServerRoot = QStringLiteral(VELMORA_DEFAULT_SERVER);
const QString kWebSiteRoot = QStringLiteral(VELMORA_DEFAULT_SERVER);
const QString kUpdateHost = QStringLiteral(VELMORA_DEFAULT_UPDATE_HOST);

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
  setIfEmpty(env.WebEnginePublisherRoot, kMainServerRoot);
  setIfEmpty(env.ServerUrlRoot, kMainServerRoot);
  setIfEmpty(env.WebEngineFileServerRoot, campus ? kCampusServerRoot : kMainServerRoot);
  if (campus) {
    setIfEmpty(env.ACServerRoot, kCampusServerRoot);
    env.UpdaterUrlRoot.clear();  // the campus login names the update host
  } else {
    setIfEmpty(env.UpdaterUrlRoot, kUpdateHost);
  }
  env.WebSiteRoot = kWebSiteRoot;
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
  }
  if (!FolderExists(env.EngineFolder) || !FolderExists(DataFolder())) ExtractDataFiles();

  resetEngineExchangeFile(env.EngineSettingsFile);
  LoadSetupSettings();
  return true;
}

}  // namespace vm
