#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/TestProgramWorld.h"

int main(int argc, char** argv) {
  // Made first, gone last: the application and its engines see only the
  // test program's own folders.
  const vm::test::TestProgramWorld world(argv[0]);
  // Window tests always run headless. The browser engine's sandbox cannot
  // start as root (CI runs as root); tests alone switch it off.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
