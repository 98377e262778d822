#include <cstdlib>

#include "startup/ui/AppWiring.h"

// What the program settles before its application object exists is settled
// here, before the shared test main makes it: headless, the browser's URL
// schemes registered, and the engine's sandbox off in tests only (test
// machines run as root in containers). Values already set win.
namespace {
bool PrepareLikeTheProgram() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  return vm::PrepareBeforeApplication();
}
const bool kPrepared = PrepareLikeTheProgram();
}  // namespace
