#pragma once

namespace vm {

// Joins the essay windows to the program: the browser window's "cmd:show:"
// links of server pages open the report of that essay in the essay window
// (review); the essay check reaches the browser window (BrowserGoNavigate)
// and the synchronisation run (SyncProgress); the essay window reaches the
// topic chooser, the own-topic dialog and the essay list, and they reach it
// (EssayWindowHooks). The application calls it once, after
// InstallWindowServices().
void InstallEssayWindows();

// Deletes the essay window and the first-text view: when the program ends
// (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseEssayWindows();

}  // namespace vm
