#pragma once
#include <QString>
#include <functional>

#include "startup/UpdaterStart.h"

namespace vm {

// What the version check needs of the server, the synchronisation and the
// process services; the start-up sequence passes the real ones, tests their own.
struct VersionCheckSeams {
  std::function<QString(const QString& type)> getServerVersion;
  // The upload-only synchronisation run, to its end; sends the pending rows
  // before an update that brings a new database.
  std::function<void()> uploadPendingRecords;
  ProgramStarter startProgram;
};

enum class VersionCheckResult {
  GoOn,              // no update, refused or impossible: the program runs on
  ReinstallRefused,  // the learner refused a mandatory reinstall: the program ends
  UpdaterStarted,    // the updater runs: the program ends
};

// Compares the program's version with the server's "vlm" (current) and "big"
// (last one that needs a new installation) versions and offers the update.
// A reply that is no version text counts as an unreachable server (message 1).
VersionCheckResult RunVersionCheck(const QString& localVersion, const VersionCheckSeams& seams);

}  // namespace vm
