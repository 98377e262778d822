#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/TestProgramWorld.h"

int main(int argc, char** argv) {
  // Made first, gone last: the application and its engines see only the
  // test program's own folders.
  const vm::test::TestProgramWorld world(argv[0]);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
