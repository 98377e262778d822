/*
 * Checks with small tables of values, without opening a window, how a stored education value maps
 * to a level and a studying flag and back, and which news address is kept.
 */
#include <gtest/gtest.h>

#include "account/NewsAddress.h"
#include "account/SetupChoices.h"
#include "tests/accountwindows/AccountWindowsFixture.h"

namespace vm::test {
namespace {

TEST(SetupChoices, EducationValueSelectsLevelAndStudyingOption) {
  struct Case {
    QString stored;
    int index;
    bool studying;
  };
  // A known letter gives the level, and the digit 1 means studying. "x1" has an unknown letter, so
  // its 1 does not count either: level 0, not studying.
  for (const Case& c :
       {Case{"s2", 3, false}, Case{"u1", 4, true}, Case{"p1", 1, true}, Case{"g2", 5, false},
        Case{"1", 0, true}, Case{"2", 0, false}, Case{"", 0, false}, Case{"x1", 0, false}}) {
    EXPECT_EQ(EducationIndexOf(c.stored), c.index) << c.stored.toStdString();
    EXPECT_EQ(IsStudying(c.stored), c.studying) << c.stored.toStdString();
  }
}

TEST(SetupChoices, EveryEducationChoiceIsSavedAndReadBackUnchanged) {
  // Fixed values pin the stored form; the round trip below would also pass if both directions were
  // wrong in the same way.
  EXPECT_EQ(EduBackgroundOf(3, false), "s2");
  EXPECT_EQ(EduBackgroundOf(0, true), "1");
  for (int index = 0; index < EducationLevels().size(); ++index) {
    for (bool studying : {true, false}) {
      const QString saved = EduBackgroundOf(index, studying);
      EXPECT_EQ(EducationIndexOf(saved), index) << saved.toStdString();
      EXPECT_EQ(IsStudying(saved), studying) << saved.toStdString();
    }
  }
}

TEST(NewsAddress, KeepsWhereThePageEndedUnlessItIsTheSamePage) {
  struct Case {
    QString news;
    QString shown;
    QString kept;
  };
  // In the second case only a closing slash differs, which counts as the same page, so the address
  // keeps its old spelling.
  for (const Case& c :
       {Case{"http://news.test/", "http://news.test/", "http://news.test/"},
        Case{"http://news.test", "http://news.test/", "http://news.test"},
        Case{"http://news.test/a.htm", "http://news.test/b.htm", "http://news.test/b.htm"}}) {
    EXPECT_EQ(NewsAddressToKeep(c.news, c.shown), c.kept) << c.news.toStdString();
  }
}

}  // namespace
}  // namespace vm::test
