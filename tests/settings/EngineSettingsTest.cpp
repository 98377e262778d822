#include <gtest/gtest.h>

#include <QDir>

#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

using test::ReadFile;
using test::WriteFile;

class EngineSettingsTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  QString engineFile = scratch.file("Lexomir/registry.set");

  void SetUp() override {
    ResetAppState();
    QDir().mkpath(scratch.file("Lexomir"));
    App().env.EngineFolder = scratch.file("Lexomir") + "/";
  }
  void TearDown() override { ResetAppState(); }
};

TEST_F(EngineSettingsTest, ResetWritesHeaderAndEveryKeyAtItsResetValue) {
  WriteFile(engineFile, "sentence=old text\r\nextra=1\r\n");
  RewriteEngineSettings("RESET");
  EXPECT_EQ(ReadFile(engineFile),
            "**settings for Lexomir=\r\ncol_suggestion=0\r\ncollocationListHtm=\r\nerrcode=0\r\n"
            "findMistake=0\r\nqcode=0\r\nsentence=0\r\nhtm4chk=\r\nsynChk=\r\ncoursePath=\r\n");
}

TEST_F(EngineSettingsTest, RewriteLine1PutsOneHeaderFirstAndDropsBlankLines) {
  WriteFile(engineFile,
            "  sentence = It is.  \r\n\r\n   \r\nerrcode=0\r\n**settings for Lexomir=\r\n"
            "x**settings for Lexomir=y\r\nkeyonly\r\n");
  RewriteEngineSettings("REWRITE_LINE1");
  EXPECT_EQ(ReadFile(engineFile),
            "**settings for Lexomir=\r\nsentence = It is.\r\nerrcode=0\r\nkeyonly\r\n");
  EXPECT_EQ(QDir(scratch.file("Lexomir")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"registry.set"});
}

TEST_F(EngineSettingsTest, RewriteLine1OfAMissingFileLeavesTheHeaderAlone) {
  RewriteEngineSettings("REWRITE_LINE1");
  EXPECT_EQ(ReadFile(engineFile), "**settings for Lexomir=\r\n");
}

TEST_F(EngineSettingsTest, UnknownActionLeavesTheFileAlone) {
  WriteFile(engineFile, "a=1\r\n");
  RewriteEngineSettings("reset");
  EXPECT_EQ(ReadFile(engineFile), "a=1\r\n");
}

}  // namespace
}  // namespace vm
