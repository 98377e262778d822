#include "account/SetupSave.h"

#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

constexpr int16_t kBigInputFont = 15;
constexpr int16_t kOtherInputFont = 12;

QString flag(bool ticked) { return ticked ? QStringLiteral("1") : QStringLiteral("0"); }

void writeSetup(const QString& key, const QString& value) {
  ReadWriteSetFile(App().env.SetupFilePath, "W", key, value);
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
  // stays as loaded.
  QString pno = account.UserPno;
  SyncUserSettings(pno, "w");
}

}  // namespace vm
