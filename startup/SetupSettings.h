#pragma once
#include <QString>
#include <functional>

namespace vm {

// Loads the learner's settings (App().env.SetupFilePath) into App().account,
// repairing missing or invalid values in the file. When an account number is
// known it first asks the server fetcher to copy the server's settings of that
// account into the file, so the values loaded are the server's; but while
// the file is marked as holding settings the server has not confirmed (the
// learner's last choice), those are loaded and then given to the server
// sender instead, and the mark goes once the server holds them.
void LoadSetupSettings();

// The mark in setup.set of settings saved here whose server copy the server
// has not confirmed yet.
inline const QString kSettingsNotSentKey = QStringLiteral("SettingsNotSent");
bool SettingsNotYetSent();
void MarkSettingsNotYetSent(bool notSent);

// Brings the server's copy of an account's settings into setup.set. The
// server request layer installs it at start-up; without one, nothing is asked.
using ServerSettingsFetcher = std::function<void(const QString& pno)>;
void SetServerSettingsFetcher(ServerSettingsFetcher fetcher);

// Sends the loaded settings (App().account) to the server as the account's
// copy; true when the server confirmed it. Installed with the fetcher.
using ServerSettingsSender = std::function<bool(const QString& pno)>;
void SetServerSettingsSender(ServerSettingsSender sender);

}  // namespace vm
