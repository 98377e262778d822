#pragma once
#include <QString>

namespace vm {

// True for a version text the server can mean: numbers joined by single dots
// ("1.9904.1"), nothing before or after. Anything else (an error page, an
// "ERR_..." word, an empty reply, a line end) is no version.
bool IsVersionText(const QString& text);

// Our own file versions (the updater's version file, an update package's
// version) compare number by number: "2.0.0.10" is newer than "2.0.0.9". A
// missing number counts as 0; a text that is no version is older than any
// version.
bool IsNewerFileVersion(const QString& version, const QString& than);

}  // namespace vm
