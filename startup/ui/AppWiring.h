#pragma once
#include "startup/StartupSequence.h"

namespace vm {

// How the program's windows are joined to the start-up and the shared
// services. main() calls, in this order: PrepareBeforeApplication(), makes
// the application object, InstallWindowServices(), then runs a
// StartupSequence with WindowStartupSeams() and, while the program runs,
// RunProgramLoop(); however the program ends, ReleaseWindowsAtQuit() last.

// What the toolkit reads only when the application object is made: the
// browser's URL schemes, and the window system. Velmora places its own
// windows, which only X11 (or XWayland) allows, so it asks for the xcb
// platform when the user has chosen none and an X display is there.
// False, with the reason on standard error, when the program cannot run:
// started as root, where the browser engine's sandbox would end it.
bool PrepareBeforeApplication();

// Joins the windows to the window-free services: the message window becomes
// the prompt host, EndProgramNow() ends the program cleanly, the splash gets
// the browser window, and the application quits through the program's own
// end (closing the last window does not end it).
void InstallWindowServices();

// The start-up's seams, wired to the program's windows. For the windows not
// delivered yet the seams show nothing: the news is not shown, and the
// campus login reports a failed login (with a note on standard error), so
// the campus edition ends instead of waiting for a window that never comes.
StartupSeams WindowStartupSeams();

// True once EndProgramNow() asked the program to end; main() then ends
// instead of entering the event loop.
bool ProgramEndRequested();

// The program's event loop, for as long as the program runs; its exit code.
int RunProgramLoop();

// The one place that knows the order in which the program lets go of its
// browser pages: every window that holds a browser control is deleted, then
// the browser profile they share (the engine warns of a profile released
// under a living page). main() calls it before the application object ends,
// whether or not the event loop ran; test programs call it at their end.
// Windows made again afterwards are released by the next call.
void ReleaseWindowsAtQuit();

}  // namespace vm
