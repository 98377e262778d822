#include <gtest/gtest.h>

#include "essay/EssayText.h"
#include "tests/checking/InputSigns.h"

namespace vm::test {
namespace {

TEST(EssayTextTest, RefusalNamesTheMessageOfTheFirstFault) {
  struct Case {
    const char* essay;
    const char* refusal;
  };
  const Case cases[] = {
      {"", "14001"},
      {"  \r\n  ", "14001"},
      {"I like it", "14004"},
      {"I like it,", "14004"},
      {"I like \xe4\xb8\xad\xe6\x96\x87.", "13001"},
      {"I like\tit.", "13001"},
      {"I like it.", ""},
      {"Do you?", ""},
      {"Go!", ""},
      // Blanks around a closing line break do not hide the full stop.
      {"I like it. \r\n ", ""},
      {"First line.\r\nSecond line.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.essay);
    EXPECT_EQ(EssayRefusal(QString::fromUtf8(c.essay)), QString(c.refusal));
  }
}

TEST(EssayTextTest, EssayKeepsCrLfLineBreaksAndItsWorkingTextNone) {
  struct Case {
    const char* typed;
    const char* essay;
    const char* work;
  };
  const Case cases[] = {
      {"It\xe2\x80\x99s mine\xef\xbc\x8c ok\xef\xbc\x8e", "It's mine, ok.", "It's mine, ok."},
      // A line break between two lines counts as one blank, together with
      // any blanks around it; at either end of the text it is none.
      {"One.\nTwo.", "One.\r\nTwo.", "One. Two."},
      {"One.\rTwo.\r\n", "One.\r\nTwo.\r\n", "One. Two."},
      {"  One.  \xe2\x80\xa9 Two.   ", " One. \r\n Two.  ", "One. Two."},
      {"It is fun\nWe like it.", "It is fun\r\nWe like it.", "It is fun We like it."},
      {"One.\n\n\nTwo.", "One.\r\n\r\n\r\nTwo.", "One. Two."},
      {"\nOne  two.\n", "\r\nOne two.\r\n", "One two."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString essay = NormaliseEssayText(QString::fromUtf8(c.typed));
    EXPECT_EQ(essay, QString::fromUtf8(c.essay));
    EXPECT_EQ(EssayWorkingText(essay), QString::fromUtf8(c.work));
  }
}

// The essay window takes every sign as the main bar does, so a pasted or
// typed sign never makes a sentence the bar accepts a refused essay.
TEST(EssayTextTest, SignsOfAnInputMethodAreTakenAsTheMainBarTakesThem) {
  for (const InputSignCase& c : kInputSignCases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(typed.toStdString());
    const QString essay = NormaliseEssayText(typed + "\n" + typed);
    const QString checked = QString::fromUtf16(c.checked);
    EXPECT_EQ(essay, checked + "\r\n" + checked);
    EXPECT_EQ(EssayRefusal(essay), "");
  }
  // Read as ASCII, full-width signs never make the upload's marker.
  EXPECT_EQ(NormaliseEssayText(QStringLiteral("We \uFF1C\uFF20\uFF1Ewon.")), "We won.");
}

TEST(EssayTextTest, CorrectionReplacesEveryOccurrenceOrTheStretchAcrossALineBreak) {
  struct Case {
    const char* essay;
    const char* wrong;
    int start;
    int length;
    const char* result;
  };
  const Case cases[] = {
      {"He go. I go. He go.", "He go.", 8, 6, "He goes. I go. He goes."},
      // "He\r\ngo." is "He go." in the working text "A. He go. B.".
      {" A.\r\nHe\r\ngo. B.", "He go.", 4, 6, " A.\r\nHe goes. B."},
      {"A. \r\n He \r\n go.", "He go.", 4, 6, "A. \r\n He goes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.essay);
    EXPECT_EQ(CorrectEssay(QString::fromUtf8(c.essay), c.wrong, "He goes.", c.start, c.length),
              QString::fromUtf8(c.result));
  }
}

}  // namespace
}  // namespace vm::test
