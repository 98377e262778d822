#pragma once
#include <QString>

namespace vm {

// The first line of the exchange file registry.set, which the local engine
// programs expect (parsed, it is the key "**settings for Lexomir").
inline const QString kEngineSettingsHeader = QStringLiteral("**settings for Lexomir=");

// True for the exchange file (a file named registry.set). Every check
// writes it anew, so its writes keep their atomic rename but are not flushed
// to the disk.
bool IsEngineExchangeFile(const QString& path);

// Rewrites the exchange file App().env.EngineFolder + "registry.set":
//  - "RESET": the header line, then every key at its reset value;
//  - "REWRITE_LINE1": the header as the first and only header line, then the
//    file's other non-blank lines, trimmed, in their order;
//  - any other action: nothing.
// The file is replaced in one step, so the engine never reads half a file.
// False when it could not be written (a full disk): it is then as it was.
bool RewriteEngineSettings(const QString& action);

// The exchange file of a new check: reset, with `sentence` written into it.
// False when either write failed; an engine started then would read another
// check's sentence or none.
bool ResetEngineSettingsFor(const QString& sentence);

}  // namespace vm
