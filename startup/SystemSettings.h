#pragma once
#include <QString>

namespace vm {

// Read-only settings given to the program from outside: the user's own (for
// this user alone, for example by scripts/run.sh) and the system-wide ones
// that an administrator may install for every learner of the machine. A key
// path of the form ".../<organisation>/<program>" (ProgramRegistryKey,
// "software/Orvanta/Velmora") names the file <folder>/<organisation>/
// <program>.conf, an INI file with the values at top level; <folder> is the
// user's configuration folder ($XDG_CONFIG_HOME or ~/.config), then /etc/xdg.
// The program never writes them.

// The text of the value as stored in the user's own file, or, where that
// gives none (missing, empty or "0"), in the system-wide file; an empty text
// for a missing file, key or value, or for a value that is not a single text.
QString QueryRegistryValue(const QString& keyPath, const QString& valueName);

// Moves the folder of the system-wide settings (tests); an empty folder puts
// /etc/xdg back.
void SetSystemSettingsFolder(const QString& folder);

}  // namespace vm
