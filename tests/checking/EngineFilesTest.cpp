#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "checking/EngineFiles.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

// What the engine names is only ever a regular file inside the engine folder.
TEST(EngineFiles, NamesLeadingOutsideTheEngineFolderAreRefused) {
  QTemporaryDir base;
  const QString engine = base.filePath("Lexomir") + "/";
  test::WriteFile(engine + "tmp1.htm", "page");
  test::WriteFile(base.filePath("outside.txt"), "theirs");
  struct Case {
    const char* what;
    QString named;
    bool found;
  };
  const Case cases[] = {
      {"a file inside", "tmp1.htm", true},
      {"the same by its full path", engine + "tmp1.htm", true},
      {"climbing out", "../outside.txt", false},
      {"a full path outside", base.filePath("outside.txt"), false},
      {"a NUL cutting the name short", QString("../outside.txt") + QChar(0) + "x", false},
      {"a NUL after a file inside", QString("tmp1.htm") + QChar(0), false},
      {"the folder itself", ".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResolveEngineFile(engine, c.named).has_value(), c.found);
  }
}

}  // namespace
}  // namespace vm
