#pragma once
#include <QString>
#include <optional>

namespace vm {

// A file that the local engine names in the exchange file (its result page,
// a suggestion list): its real path when that is a regular file inside the
// engine folder, otherwise none, so that the program never reads or deletes
// anything else on the engine's word. A relative name is taken from the
// engine folder.
std::optional<QString> ResolveEngineFile(const QString& engineFolder, const QString& named);

}  // namespace vm
