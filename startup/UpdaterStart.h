#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vm {

// Starts a program with an argument vector; the process id, or empty.
using ProgramStarter =
    std::function<std::optional<qint64>(const QString& program, const QStringList& arguments)>;

// True when the updater copy exists and both it and the maker's folder belong
// to the user and are not writable by others, so that it may be started.
bool IsUpdaterCopyUsable();

// Starts the updater copy with the argument vector {mode word, update host}
// (an unknown host is passed as an empty argument); the program is to end
// once this answers true. False when the copy is not usable or did not start.
bool StartUpdater(const QString& modeWord, const ProgramStarter& start);

}  // namespace vm
