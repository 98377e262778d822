#pragma once
#include <QString>

namespace vm {

// Joins the account windows to the program: the main bar's menu opens the
// settings window (UnloadSetup, ShowSetup) and the feedback form
// (ShowFeedback). Call once the application object exists, before the main
// bar is loaded.
void InstallAccountWindows();

// The start-up's news window (StartupSeams::showNews): the publisher's news
// page, shown modally; returns once the learner has closed it.
void ShowPublisherNews(const QString& newsAddress);

// Deletes the account windows that hold browser controls, which must go
// before the browser profile: when the program ends (ReleaseWindowsAtQuit),
// and at the end of a test program.
void ReleaseAccountWindows();

}  // namespace vm
