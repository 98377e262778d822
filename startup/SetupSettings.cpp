#include "startup/SetupSettings.h"

#include <limits>

#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/SystemSettings.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

ServerSettingsFetcher& fetcher() {
  static ServerSettingsFetcher f;
  return f;
}

ServerSettingsSender& sender() {
  static ServerSettingsSender s;
  return s;
}

// A repaired switch gets this value both in the file and for the running
// program: on, as a new learner first sees the program.
const QString kSwitchRepair = QStringLiteral("1");

bool isUnset(const QString& value) { return value.isEmpty() || value == QLatin1String("0"); }

class SetupFile {
 public:
  SetupFile() : path_(App().env.SetupFilePath) {}
  QString read(const QString& key) const { return ReadWriteSetFile(path_, "R", key); }
  void write(const QString& key, const QString& value) const {
    ReadWriteSetFile(path_, "W", key, value);
  }

 private:
  QString path_;
};

void fetchServerCopy(const QString& pno) {
  if (fetcher()) fetcher()(pno);
}

// The learner's own settings, not yet on the server, are not read over.
void loadAccount(const SetupFile& file, Account& account, bool ownCopyPending) {
  account.UserPno = file.read("Pno");
  if (!isUnset(account.UserPno)) {
    if (!ownCopyPending) fetchServerCopy(account.UserPno);
  } else {
    const QString fallback = TrimBlanks(QueryRegistryValue(App().env.ProgramRegistryKey, "Pno"));
    account.UserPno = isUnset(fallback) ? QString() : fallback;
    file.write("Pno", account.UserPno);
    if (!account.UserPno.isEmpty() && !ownCopyPending) fetchServerCopy(account.UserPno);
  }

  // There is no system-wide password: an unset one is stored empty.
  account.UserPassword = file.read("userPW");
  if (isUnset(account.UserPassword)) account.UserPassword.clear();
  // Writing it back seals a password that an older file still holds in clear.
  file.write("userPW", account.UserPassword);
}

QString loadSwitch(const SetupFile& file, const QString& key) {
  const QString value = file.read(key);
  if (value == QLatin1String("1") || value == QLatin1String("0")) return value;
  file.write(key, kSwitchRepair);
  return kSwitchRepair;
}

// The saved opacity: a value that does not begin with a digit is 240, one
// below 100 is 100 (both written back); anything else is used as it stands,
// read up to its first non-digit and held to the 16-bit range.
int16_t loadTransformValue(const SetupFile& file) {
  const QString value = file.read("transformValue");
  if (value.isEmpty() || value[0] < QChar('0') || value[0] > QChar('9')) {
    file.write("transformValue", "240");
    return 240;
  }
  long long number = 0;
  for (QChar c : value) {
    if (c < QChar('0') || c > QChar('9')) break;
    number =
        std::min<long long>(number * 10 + (c.unicode() - '0'), std::numeric_limits<int16_t>::max());
  }
  if (number < 100) {
    file.write("transformValue", "100");
    return 100;
  }
  return static_cast<int16_t>(number);
}

}  // namespace

void SetServerSettingsFetcher(ServerSettingsFetcher f) { fetcher() = std::move(f); }

void SetServerSettingsSender(ServerSettingsSender s) { sender() = std::move(s); }

bool SettingsNotYetSent() {
  return ReadWriteSetFile(App().env.SetupFilePath, "R", kSettingsNotSentKey) == QLatin1String("Y");
}

void MarkSettingsNotYetSent(bool notSent) {
  ReadWriteSetFile(App().env.SetupFilePath, "W", kSettingsNotSentKey,
                   notSent ? QStringLiteral("Y") : QStringLiteral("N"));
}

void LoadSetupSettings() {
  const SetupFile file;
  Account& account = App().account;
  const bool ownCopyPending = SettingsNotYetSent();
  loadAccount(file, account, ownCopyPending);

  account.FontSize = file.read("FontSize");
  if (account.FontSize != QLatin1String("MIDDLE") && account.FontSize != QLatin1String("BIG") &&
      account.FontSize != QLatin1String("SMALL")) {
    account.FontSize = QStringLiteral("MIDDLE");
    file.write("FontSize", account.FontSize);
  }
  account.InputFontSize = account.FontSize == QLatin1String("BIG") ? 15 : 12;

  account.autoCleanHistory = loadSwitch(file, "autoCleanHistory");
  account.autoKeyinPw = loadSwitch(file, "autoKeyinPw");
  if (account.autoKeyinPw == QLatin1String("0")) account.UserPassword.clear();
  account.alwaysOnTop = loadSwitch(file, "alwaysOnTop");

  account.transformValue = loadTransformValue(file);

  account.eduBackground = file.read("eduBackground");
  if (account.eduBackground.isEmpty()) file.write("eduBackground", QString());

  account.feedbackErrData = file.read("feedbackErrData");
  if (account.feedbackErrData.isEmpty()) {
    account.feedbackErrData = QStringLiteral("0");
    file.write("feedbackErrData", account.feedbackErrData);
  }

  if (ownCopyPending && !account.UserPno.isEmpty() && sender() && sender()(account.UserPno))
    MarkSettingsNotYetSent(false);
}

}  // namespace vm
