#pragma once
#include <QString>

namespace vm {

// The wait box of a synchronisation run, the run's only output.

// Shows wait box `id` (3008 while comparing, 3004 while synchronising) with
// no detail line, then lets window messages run.
void ShowSyncBox(const QString& id);

// Shows box 3004 again with `detail` under its text: always when `always`,
// otherwise only while ShowDetailMessage is on.
void ShowSyncDetail(const QString& detail, bool always);

}  // namespace vm
