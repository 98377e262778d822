#include <cstdlib>

#include "startup/ui/browser/BrowserSchemes.h"

// The browser engine reads the scheme registrations and its switches when
// the application object is made, and the shared test main makes it: both
// are settled here, before main. The engine's sandbox is off in tests only
// (test machines run as root in containers); values already set win.
namespace {
bool PrepareBrowserEngine() {
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  vm::RegisterBrowserSchemes();
  return true;
}
const bool kBrowserEnginePrepared = PrepareBrowserEngine();
}  // namespace
