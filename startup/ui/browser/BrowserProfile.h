#pragma once

class QWebEngineProfile;

namespace vm {

// The one browser profile of the program, shared by every browser control:
// off the record (no cookies, cache or history on disk), with the handler of
// the written pages installed. Made on first use; the engine releases it
// when the application object ends.
QWebEngineProfile* BrowserProfile();

}  // namespace vm
