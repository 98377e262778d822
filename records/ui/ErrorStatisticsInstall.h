#pragma once

namespace vm {

// Installs the error-statistics window into the main bar's menu: the menu's
// statistics command unloads the window when it is open, builds its page
// afresh and shows it.
void InstallErrorStatistics();

}  // namespace vm
