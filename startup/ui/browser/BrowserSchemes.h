#pragma once

namespace vm {

// Registers the URL schemes of the program's browser controls: the
// pseudo-URL schemes "cmd" and "rem" of the generated pages' command links,
// and the scheme of the pages the program writes. The browser engine reads
// the registrations once, when the application object is made: the
// program's main and every test program call this first.
void RegisterBrowserSchemes();

}  // namespace vm
