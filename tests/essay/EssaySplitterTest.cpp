#include <gtest/gtest.h>

#include <QStringList>

#include "essay/EssaySplitter.h"

namespace vm::test {
namespace {

// Every sentence from `start` on, each as "text@start+length".
QStringList SentencesOf(const QString& work, int start) {
  QStringList found;
  std::optional<EssaySentence> s = NextEssaySentence(work, start);
  while (s) {
    found << QString("%1@%2+%3").arg(s->text).arg(s->start).arg(s->length);
    s = NextEssaySentence(work, s->endMark + 1);
  }
  return found;
}

TEST(EssaySplitterTest, SentencesEndAtEndMarksExceptAbbreviationDots) {
  struct Case {
    const char* work;
    int start;
    QStringList sentences;
  };
  const Case cases[] = {
      {"Mr. Lee came at 5 p.m. today. Wait... Why?!",
       1,
       {"Mr. Lee came at 5 p.m. today.@1+29", "Wait.@31+5", ".@36+1", ".@37+1", "Why?@39+4",
        "!@43+1"}},
      // Mr., Dr. and Mrs. only in exactly this case.
      {"I saw dr. Lee.", 1, {"I saw dr.@1+9", "Lee.@11+4"}},
      {"I saw Dr. Lee. Mrs. Wu met Mr. Li.",
       1,
       {"I saw Dr. Lee.@1+14", "Mrs. Wu met Mr. Li.@16+19"}},
      // Any word ending in "am." or "pm." keeps its dot, in any case.
      {"I have a dream. It is big.", 1, {"I have a dream. It is big.@1+26"}},
      {"We won the game as a team. We are happy.",
       1,
       {"We won the game as a team. We are happy.@1+40"}},
      {"Yes, I am. You are.", 1, {"Yes, I am. You are.@1+19"}},
      {"We met at 9 AM. Then we ate.", 1, {"We met at 9 AM. Then we ate.@1+28"}},
      {"Come at 9 A.M. or later.", 1, {"Come at 9 A.M. or later.@1+24"}},
      // A last part that ends in a protected dot is no sentence.
      {"See you at 5 p.m.", 1, {}},
      {"Fine. We are a team.", 1, {"Fine.@1+5"}},
      {"Really?!", 1, {"Really?@1+7", "!@8+1"}},
      // Blanks before a sentence are not part of it; a start below 1 is 1.
      {" Hello.", 1, {"Hello.@2+6"}},
      {"Hello. Bye.", -3, {"Hello.@1+6", "Bye.@8+4"}},
      {"Hello. Bye.", 7, {"Bye.@8+4"}},
      // A carriage return after an end mark closes an empty sentence.
      {"Hi. \rThere.", 1, {"Hi.@1+3", "There.@6+6"}},
      {"Hi.  .", 1, {"Hi.@1+3", ".@6+1"}},
      {"No end mark here", 1, {}},
      {"", 1, {}},
      // A line feed inside a sentence is dropped from its text; the sentence
      // still covers its stretch of the working text.
      {"Hello\n world.", 1, {"Hello world.@1+13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    EXPECT_EQ(SentencesOf(QString::fromUtf8(c.work), c.start), c.sentences);
  }
}

}  // namespace
}  // namespace vm::test
