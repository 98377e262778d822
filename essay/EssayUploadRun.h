#pragma once
#include <QString>
#include <functional>

namespace vm {

using SyncProgressCall = std::function<void(const QString& mode)>;

// Who starts an upload-only synchronisation run, and so what the run is
// given and what it leaves behind.
enum class UploadCaller {
  // Deletions in the topic pages: the run uploads for whatever account
  // SyncPno names and leaves NeedSync alone.
  TopicDeletion,
  // The essay list (its closing, a hand-in): SyncPno becomes UserPno first,
  // and NeedSync "N" is written once the run has ended.
  EssayList,
};

// Runs SyncProgress("UPLOAD") (`syncProgress`, or the program's run when it
// is empty) and lets events run until UploadDone is true: the run sets it on
// every path.
void RunUploadAndWait(const SyncProgressCall& syncProgress, UploadCaller caller);

}  // namespace vm
