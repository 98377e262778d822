#pragma once

class QWebEngineProfile;

namespace vm {

// The one browser profile of the program, shared by every browser control:
// off the record (no cookies, cache or history on disk), with the handler of
// the written pages installed. Made on first use.
QWebEngineProfile* BrowserProfile();

// Deletes the profile. Every page made with it must be gone first (the
// engine warns of a profile released under a living page): the program
// calls it last in ReleaseWindowsAtQuit, after the windows. A control made
// afterwards gets a new profile.
void ReleaseBrowserProfile();

}  // namespace vm
