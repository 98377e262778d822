#include <gtest/gtest.h>

#include "startup/StartupSequence.h"
#include "startup/VersionText.h"

namespace vm {
namespace {

TEST(VersionTextTest, OnlyNumbersJoinedByDotsAreVersions) {
  for (const char* yes : {"1.9904.1", "2", "2.0.0.10"}) EXPECT_TRUE(IsVersionText(yes)) << yes;
  for (const char* no : {"", "ERR_CONNECT_FAILED", "ERR_PARAM", "<html>", "1..2", ".1", "1.",
                         "1.2 ", "1.2\n", "1.2\r\n", "v1.2", "１.2"})
    EXPECT_FALSE(IsVersionText(no)) << no;
}

TEST(VersionTextTest, ServerVersionsCompareAsText) {
  struct Case {
    const char *text, *than;
    bool greater;
  };
  const Case cases[] = {
      {"1.9904.1", "1.9903.201", true},
      {"1.10.0", "1.9.0", false},
      {"1.9903.201", "1.9903.201", false},
      {"1.9903.3", "1.9903.201", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsGreaterVersionText(c.text, c.than), c.greater) << c.text << " > " << c.than;
}

TEST(VersionTextTest, FileVersionsCompareNumberByNumber) {
  struct Case {
    const char *version, *than;
    bool newer;
  };
  const Case cases[] = {
      {"2.0.0.10", "2.0.0.9", true}, {"2.0.0.9", "2.0.0.10", false}, {"2.0.0.9", "2.0.0.9", false},
      {"2.0.1", "2.0.0.9", true},    {"2.0", "2.0.0.0", false},      {"2.0.0.1", "", true},
      {"", "2.0.0.1", false},        {"2.0.0.1", "garbage", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNewerFileVersion(c.version, c.than), c.newer) << c.version << " vs " << c.than;
}

TEST(VersionTextTest, ProgramVersionIsMajorMinorRevision) {
  EXPECT_TRUE(IsVersionText(ProgramVersionText()));
  EXPECT_EQ(ProgramVersionText().count('.'), 2);
}

TEST(VersionTextTest, EditionWordIsTrimmedAndUpperCased) {
  struct Case {
    QStringList arguments;
    const char* edition;
  };
  const Case cases[] = {
      {{" vlq "}, "VLQ"}, {{}, "VLM"}, {{"  "}, "VLM"}, {{"abc"}, "ABC"}, {{"Vlm"}, "VLM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditionFromCommandLine(c.arguments), c.edition)
        << c.arguments.join('|').toStdString();
}

}  // namespace
}  // namespace vm
