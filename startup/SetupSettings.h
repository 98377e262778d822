#pragma once
#include <QString>
#include <functional>

namespace vm {

// Loads the learner's settings (App().env.SetupFilePath) into App().account,
// repairing missing or invalid values in the file. When an account number is
// known it first asks the server fetcher to copy the server's settings of that
// account into the file, so the values loaded are the server's.
void LoadSetupSettings();

// Brings the server's copy of an account's settings into setup.set. The
// server request layer installs it at start-up; without one, nothing is asked.
using ServerSettingsFetcher = std::function<void(const QString& pno)>;
void SetServerSettingsFetcher(ServerSettingsFetcher fetcher);

}  // namespace vm
