#pragma once
#include <QString>

namespace vm {

// The program's own version text: major "." minor "." revision of the build's
// version, each number without blanks (the splash shows it, the start-up
// compares it with the server's).
QString ProgramVersionText();

// True for a version text the server can mean: numbers joined by single dots
// ("1.9904.1"), nothing before or after. Anything else (an error page, an
// "ERR_..." word, an empty reply, a line end) is no version.
bool IsVersionText(const QString& text);

// The server's version comparison: the two texts compared as strings,
// character code by character code from the left, so "1.9904.1" is greater
// than "1.9903.201" and "1.10.0" is smaller than "1.9.0".
bool IsGreaterVersionText(const QString& text, const QString& than);

// Our own file versions (the updater's version file) compare number by number:
// "2.0.0.10" is newer than "2.0.0.9". A missing number counts as 0; a text
// that is no version is older than any version.
bool IsNewerFileVersion(const QString& version, const QString& than);

}  // namespace vm
