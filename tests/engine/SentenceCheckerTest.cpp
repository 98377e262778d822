/*
 * Tests the engine's rules in-process: CheckSentence turns a sentence into findings,
 * BuildResultPage turns those into HTML, and ResultPageFileBytes gives the same page as Big5
 * bytes. One table of sentences serves three tests, which compare the verdicts, the pages, and the
 * set of codes with the catalogue and the shipped database. A new rule therefore needs a sentence
 * in the table as well as its catalogue entries, or the last test fails.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "checking/ResultScrambler.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "standins/engine/ErrorCatalogue.h"
#include "standins/engine/ResultPage.h"
#include "standins/engine/SentenceChecker.h"

namespace vm::engine {
namespace {

// The result is 0 for correct, 1 for an error and 2 when there is only a warning. Codes are joined
// by '#', with "0" for none, and asterisks surround each marked word but not its punctuation. In
// "he go to scool" the missing full stop is a warning beside three errors, so the result is 1. Its
// four codes give only three marks, because SP001 and PU001 fall on the same last word.
struct Case {
  const char* sentence;
  int result;
  const char* codes;
  const char* marked;
};

// Sentences a learner writes, and what the engine must answer.
const Case kCases[] = {
    {"He goes to school every day.", 0, "0", "He goes to school every day."},
    {"he goes to school.", 1, "CP001", "*he* goes to school."},
    {"Yesterday i went home.", 1, "CP002", "Yesterday *i* went home."},
    {"i'm tired.", 1, "CP002", "*i'm* tired."},
    {"She ate a apple.", 1, "AR001", "She ate *a* apple."},
    {"A elephant is big.", 1, "AR001", "*A* elephant is big."},
    {"It was an useful book.", 1, "AR002", "It was *an* useful book."},
    {"We waited an hour.", 0, "0", "We waited an hour."},
    {"She is a university student.", 0, "0", "She is a university student."},
    {"He is an honest man.", 0, "0", "He is an honest man."},
    {"It is an unimportant detail.", 0, "0", "It is an unimportant detail."},
    {"He has an MBA.", 0, "0", "He has an MBA."},
    {"He go to school every day.", 1, "VB001", "He *go* to school every day."},
    {"She always like music.", 1, "VB001", "She always *like* music."},
    {"It have four legs.", 1, "VB001", "It *have* four legs."},
    {"Does she like music?", 0, "0", "Does she like music?"},
    {"Let it go.", 0, "0", "Let it go."},
    {"He and she go to school.", 0, "0", "He and she go to school."},
    {"He read the book yesterday.", 0, "0", "He read the book yesterday."},
    {"I like the the book.", 1, "RP001", "I like the *the* book."},
    {"I had had enough.", 0, "0", "I had had enough."},
    {"I recieve many letters.", 1, "SP001", "I *recieve* many letters."},
    {"I like apples", 2, "PU001", "I like *apples*"},
    {"Is it true?", 0, "0", "Is it true?"},
    {"he go to scool", 1, "CP001#VB001#SP001#PU001", "*he* *go* to *scool*"},
};

// The correct sentences matter as much as the wrong ones, since simpler rules would flag them. "an
// hour" and "a university" go by sound and not by letter, "Let it go" and "Does she like" rightly
// have a bare verb after the pronoun, and "had had" is a proper repetition.
TEST(SentenceChecker, AnswersEachSentenceWithItsCodesAndMarks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    const CheckResult result = CheckSentence(c.sentence);
    EXPECT_EQ(result.resultCode(), c.result);
    EXPECT_EQ(result.errorCodeText(), c.codes);
    EXPECT_EQ(result.markedSentence(), c.marked);
  }
}

TEST(SentenceChecker, SuggestsTheRightForm) {
  struct Fix {
    const char* sentence;
    const char* suggestion;
  };
  // The verbs cover different endings: "watch" takes -es, "study" changes its y to -ies, and "go"
  // becomes "goes".
  const Fix fixes[] = {{"She ate a apple.", "an"},  {"It was an useful book.", "a"},
                       {"He watch TV.", "watches"}, {"She study hard.", "studies"},
                       {"He go home.", "goes"},     {"Yesterday i went home.", "I"},
                       {"he is here.", "He"},       {"I recieve letters.", "receive"}};
  for (const Fix& f : fixes) {
    const CheckResult result = CheckSentence(f.sentence);
    // Stops the test here if nothing was found, because front() on an empty list is undefined.
    // Only the first finding is examined, so each sentence must have its expected problem there.
    ASSERT_FALSE(result.findings.empty()) << f.sentence;
    EXPECT_TRUE(result.findings.front().suggestions.contains(f.suggestion))
        << f.sentence << ": " << result.findings.front().suggestions.join(",").toStdString();
  }
}

TEST(SentenceChecker, CorrectSentencesGetSuggestionListsInThePopUpFormats) {
  const CheckResult result = CheckSentence("I made an important decision.");
  ASSERT_EQ(result.resultCode(), kPass);
  EXPECT_TRUE(result.collocations.contains(QString::fromUtf8("decision 名詞 + 動詞")));
  EXPECT_TRUE(result.collocations.contains(QString::fromUtf8("important 形容詞 + 副詞")));
  for (const QString& label : result.collocations) {
    EXPECT_FALSE(label.contains(',')) << "items are joined by commas";
    // "decision 名詞 + 動詞" splits at its blanks into four parts: the word, two word classes and the
    // plus sign between them.
    EXPECT_GE(label.split(' ').size(), 4) << label.toStdString();
  }
  ASSERT_FALSE(result.similarWords.isEmpty());
  for (const QString& item : result.similarWords) {
    const QStringList parts = item.split("||");
    // Has to be an assertion that stops the test, since parts[1] is read right after it.
    ASSERT_EQ(parts.size(), 2) << item.toStdString();
    EXPECT_FALSE(parts[0].trimmed().isEmpty());
    EXPECT_FALSE(parts[1].trimmed().isEmpty());
    EXPECT_FALSE(item.contains(','));
  }
  // Only the last word is misspelt, and "important" alone would still have a collocation. Both
  // lists must be empty all the same: suggestions are for correct sentences.
  const CheckResult wrong = CheckSentence("I made an important decisoin.");
  EXPECT_TRUE(wrong.collocations.isEmpty());
  EXPECT_TRUE(wrong.similarWords.isEmpty());
}

TEST(ResultPage, IsBig5AndTellsCleanPagesFromPagesWithProblems) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    const CheckResult result = CheckSentence(c.sentence);
    const QString page = BuildResultPage(result);
    const QByteArray file = ResultPageFileBytes(result);
    EXPECT_TRUE(file.startsWith("\r\n"));
    // The file is the page after a leading line break. A character that Big5 lacks would be lost
    // in the conversion and make the two differ.
    EXPECT_EQ(FromCp950(file.mid(2)), page) << "every character of the page is Big5";
    EXPECT_TRUE(page.contains("charset=big5"));
    // The text for a clean page must also be absent when there is just a warning.
    EXPECT_EQ(page.contains(kNoErrorText), c.result == kPass);
    for (const Finding& f : result.findings) {
      EXPECT_TRUE(page.contains(FindErrorKind(f.code)->outline));
      // A finding of length 0 points at no word, so there is no mark to look for.
      if (f.length > 0) {
        EXPECT_TRUE(page.contains("<span class='mark'>" + f.word + "</span>"));
      }
    }
    // Runs real pages through the scrambler too, which its own tests feed with short made-up
    // texts.
    EXPECT_EQ(UnscrambleText(ScrambleText(page)), page);
  }
}

TEST(ResultPage, EscapesPastedMarkup) {
  const QString page = BuildResultPage(CheckSentence("I <b>like</b> & enjoy it."));
  // Looks for the tag together with the word after it, because the page may use bold tags of its
  // own.
  EXPECT_FALSE(page.contains("<b>like"));
  EXPECT_TRUE(page.contains("&lt;b&gt;"));
}

TEST(ErrorCatalogue, ShippedFileHasEveryCodeTheEngineEmits) {
  QSet<QString> emitted;
  for (const Case& c : kCases) {
    for (const Finding& f : CheckSentence(c.sentence).findings) emitted.insert(f.code);
  }
  QSet<QString> known;
  for (const ErrorKind& kind : ErrorKinds()) known.insert(kind.code);
  // Equality works both ways: it fails for a code the catalogue lacks and for a catalogue entry
  // that no sentence of the table brings up.
  EXPECT_EQ(emitted, known) << "every rule is exercised, and no code is left unknown";

  std::unique_ptr<Database> db = Database::Open(ERR4LIST_FILE);
  ASSERT_TRUE(db) << ERR4LIST_FILE;
  for (const QString& code : emitted) {
    SCOPED_TRACE(code.toStdString());
    // Six characters are what StoreCheckedSentence keeps of a code; a longer one would be stored
    // cut and no longer match its entry here.
    EXPECT_LE(code.size(), 6);
    EXPECT_EQ(db->FirstField("select count(*) from errmain where errcode = ?", {code}).toInt(), 1);
    EXPECT_FALSE(db->FirstField("select outline from errmain where errcode = ?", {code})
                     .toString()
                     .isEmpty());
    // The comparison runs in reverse: the column supplies the pattern and the code is the text, so
    // an id "VB" would match "VB001". If one id were the start of another, a code could match both
    // and the count would be 2.
    EXPECT_EQ(db->FirstField("select count(*) from errtype where ? like errtype_id || '%'", {code})
                  .toInt(),
              1)
        << "exactly one category id is a prefix of the code";
  }
}

}  // namespace
}  // namespace vm::engine
