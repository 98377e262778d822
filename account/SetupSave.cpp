#include "account/SetupSave.h"

#include <memory>

#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/SetupSettings.h"

namespace vm {
namespace {

constexpr int16_t kBigInputFont = 15;
constexpr int16_t kOtherInputFont = 12;

QString flag(bool ticked) { return ticked ? QStringLiteral("1") : QStringLiteral("0"); }

void writeSetup(const QString& key, const QString& value) {
  ReadWriteSetFile(App().env.SetupFilePath, "W", key, value);
}

// The server copy of the last save on its way; a new save replaces it, as it
// sends the newer settings.
std::unique_ptr<QObject>& settingsCopy() {
  static std::unique_ptr<QObject> send;
  return send;
}

void sendServerCopy(const QString& pno) {
  // With an account the settings count as not sent until the server says it
  // holds them; without one there is no server copy to keep.
  const bool kept = !pno.isEmpty();
  if (kept) MarkSettingsNotYetSent(true);
  settingsCopy() = SendUserSettingsInBackground(pno, [kept](bool confirmed) {
    if (kept && confirmed) MarkSettingsNotYetSent(false);
    if (settingsCopy()) settingsCopy().release()->deleteLater();
  });
}

}  // namespace

bool EducationMissing(const SetupChoices& choices) {
  return choices.feedbackErrData && choices.degreeIndex == 0;
}

void SaveSetupToRegistry(const SetupChoices& choices) {
  Account& account = App().account;
  const QString fontSize = FontSizeOfOption(choices.fontOption);
  if (!fontSize.isEmpty()) {
    account.FontSize = fontSize;
    account.InputFontSize = choices.fontOption == 0 ? kBigInputFont : kOtherInputFont;
  }
  writeSetup("FontSize", account.FontSize);
  account.autoCleanHistory = flag(choices.autoCleanRec);
  writeSetup("autoCleanHistory", account.autoCleanHistory);
  account.autoKeyinPw = flag(choices.autoInputPassword);
  writeSetup("autoKeyinPw", account.autoKeyinPw);
  account.alwaysOnTop = flag(choices.alwaysOnTop);
  writeSetup("alwaysOnTop", account.alwaysOnTop);
  account.transformValue = App().windows.FormAlphaMax;
  writeSetup("transformValue", QString::number(account.transformValue));
  account.feedbackErrData = flag(choices.feedbackErrData);
  writeSetup("feedbackErrData", account.feedbackErrData);
  account.eduBackground = EduBackgroundOf(choices.degreeIndex, choices.studying);
  writeSetup("eduBackground", account.eduBackground);
  // The request cleans the account number it is given; the learner's own
  // stays as loaded. Nothing waits for the server: the window closes at once.
  sendServerCopy(account.UserPno);
}

bool SettingsCopySending() { return settingsCopy() != nullptr; }

}  // namespace vm
