#pragma once
#include <QString>
#include <QTemporaryDir>

namespace vm::test {

// The test program's own corner of the machine, made before the application
// object: a private folder that TMPDIR, HOME and the user's configuration,
// cache and data folders point into for the life of the program, and that
// goes with everything in it when the program ends. Nothing a test writes
// reaches the user's own configuration, and what a test leaves (a quit that
// ends its process of its own, a program the test started) goes with it.
class TestProgramWorld {
 public:
  explicit TestProgramWorld(const char* programPath);
  TestProgramWorld(const TestProgramWorld&) = delete;
  TestProgramWorld& operator=(const TestProgramWorld&) = delete;

 private:
  QTemporaryDir dir_;
};

// The machine's temporary folder as it was before the test program's own
// took its place, for a test whose folders another user must reach.
QString MachineTempFolder();

}  // namespace vm::test
