#pragma once
#include <QString>

#include "platform/FileVersion.h"

namespace vm {

// The program's own version text: major "." minor "." revision of the build's
// version, each number without blanks (the splash shows it, the start-up
// compares it with the server's).
QString ProgramVersionText();

// The server's version comparison: the two texts compared as strings,
// character code by character code from the left, so "1.9904.1" is greater
// than "1.9903.201" and "1.10.0" is smaller than "1.9.0".
bool IsGreaterVersionText(const QString& text, const QString& than);

}  // namespace vm
