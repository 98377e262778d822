#pragma once
#include <QString>

namespace vm {

// Read-only, system-wide settings that an administrator may install for every
// learner of the machine. A key path of the form ".../<organisation>/<program>"
// (ProgramRegistryKey, "software/Orvanta/Velmora") names the file
// <folder>/<organisation>/<program>.conf, an INI file with the values at top
// level; <folder> is /etc/xdg. The program never writes it.

// The text of the value as stored; an empty text for a missing file, key or
// value, or for a value that is not a single text.
QString QueryRegistryValue(const QString& keyPath, const QString& valueName);

// Moves the folder of the system-wide settings (tests); an empty folder puts
// /etc/xdg back.
void SetSystemSettingsFolder(const QString& folder);

}  // namespace vm
