/*
 * Checks the look-up window's plain logic: the codes built from the chosen parts of speech, the
 * keys a keyword box accepts, the texts derived from collected items, and the reading and
 * rendering of answers. Cases sit in tables whose loop names the running row with SCOPED_TRACE, so
 * a failure tells which input broke. The answer-file test goes through the disk, rewriting one
 * scratch file for each row; the others work on values in memory.
 */
#include <gtest/gtest.h>

#include "platform/Cp950.h"
#include "records/lookup/CollectItems.h"
#include "records/lookup/LookupOptions.h"
#include "startup/HtmlFrame.h"
#include "tests/lookup/LookupFixture.h"
#include "tests/support/ScratchFolder.h"

namespace vm::test {
namespace {

TEST(LookupOptionsTest, ChosenPartsOfSpeechGiveTheQueryCode) {
  struct Case {
    int word;
    int partner;
    const char* code;
  };
  // The word index gives the middle letter (0 N, 1 V, 2 J) and the partner index the last one (0
  // V, 1 M, 2 J, 3 P), so word 0 with partner 2 is CNJ.
  const Case cases[] = {
      {0, 0, "CNV"},
      {0, 2, "CNJ"},
      {0, 3, "CNP"},
      {1, 1, "CVM"},
      {2, 1, "CJM"},
      // Pairs the window never offers have no code.
      {0, 1, ""},
      {1, 0, ""},
      {2, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.word) + "/" + std::to_string(c.partner));
    EXPECT_EQ(CollocationCode(c.word, c.partner), c.code);
  }
  EXPECT_EQ(SimilarWordCode(0), "SN");
  EXPECT_EQ(SimilarWordCode(1), "SV");
  EXPECT_EQ(SimilarWordCode(2), "SJ");
  EXPECT_EQ(WordBankQuery("  make up ", "CVM"), "make up,CVM");
}

TEST(LookupOptionsTest, OnlyANounKeywordOffersMoreThanTheAdverbPartner) {
  const PartnerChoice noun = PartnerChoiceFor(0);
  // The flags are indexed by partner and must agree with the codes above: word 0 has no code with
  // partner 1, so that one is off.
  EXPECT_EQ(noun.enabled, (std::array<bool, 4>{true, false, true, true}));
  EXPECT_EQ(noun.selected, 0);
  for (int word : {1, 2}) {
    const PartnerChoice choice = PartnerChoiceFor(word);
    EXPECT_EQ(choice.enabled, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(choice.selected, 1);
  }
}

TEST(LookupOptionsTest, KeywordBoxesKeepLettersBackspaceAndPasteOnly) {
  for (int code : std::initializer_list<int>{'a', 'z', 'A', 'Z', 8, 22})
    EXPECT_TRUE(KeepKeywordKey(int16_t(code))) << code;
  // '@', '[', '`' and '{' are the direct neighbours of A-Z and a-z, so a range that is off by one
  // shows here.
  for (int code :
       std::initializer_list<int>{'0', '9', ' ', '-', '\'', '@', '[', '`', '{', 13, 3, 0x4E2D})
    EXPECT_FALSE(KeepKeywordKey(int16_t(code))) << code;
}

TEST(CollectItemsTest, CaptionAndExampleTextUseTheTextBeforeTheFirstSeparator) {
  struct Case {
    const char* item;
    const char* example;
  };
  // The cut at the first >> comes before the trimming, so the blanks left in front of the
  // separator go too.
  const Case cases[] = {
      {" make a decision  >> 做決定 >> x", "make a decision"},
      {"  without separator ", "without separator"},
      {">>only after", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(ExampleTextOfItem(QString::fromUtf8(c.item)), QString::fromUtf8(c.example));
    EXPECT_EQ(ExampleCaption(QString::fromUtf8(c.item)),
              QString::fromUtf8("查看含 [%1] 的例句").arg(QString::fromUtf8(c.example)));
  }
}

TEST(CollectItemsTest, OutputFileItemsStayAsWrittenAndNotFoundIsSeenAnywhere) {
  ScratchFolder scratch;
  const QString path = scratch.file("tmpwbank.txt");
  struct Case {
    const char* text;
    const char* title;
    QStringList items;
    bool notFound;
  };
  // The line end that closes the file adds no item, but a blank line does: "x\r\n\r\n" gives "x"
  // and "".
  const Case cases[] = {
      {"title\r\n a \r\n\r\nb >> c\r\n", "title", {" a ", "", "b >> c"}, false},
      {"title only\r\n", "title only", {}, false},
      {"no line end", "no line end", {}, false},
      {"title\r\nx\r\n\r\n", "title", {"x", ""}, false},
      {"找不到 xyz\r\n", "找不到 xyz", {}, true},
      {"title\r\nfine\r\n也找不到\r\n", "title", {"fine", QString::fromUtf8("也找不到")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The reader decodes Code Page 950, so the UTF-8 literals are converted before they are
    // written.
    WriteFile(path, ToCp950(QString::fromUtf8(c.text)));
    const std::optional<WordBankFile> file = ReadWordBankFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, QString::fromUtf8(c.title));
    EXPECT_EQ(file->items, c.items);
    EXPECT_EQ(IsNotFoundAnswer(*file), c.notFound);
  }
  EXPECT_FALSE(ReadWordBankFile(scratch.file("missing.txt")));
}

TEST(CollectItemsTest, SimilarWordsPageListsEscapedItemsWithBreaksOrLineEnds) {
  const QStringList items{"big >> 大", "<b>&"};
  const QString page = BuildSimilarWordsPage(items, false);
  EXPECT_TRUE(page.contains(QString::fromUtf8(
      "<div style='font-family:Cambria; color:#333333; font-size:15px; line-height:200%;'>"
      "big &gt;&gt; 大<br />&lt;b&gt;&amp;<br /></div></body>")));
  EXPECT_TRUE(page.startsWith(GetHtmlFrame("HEADER", "#FFFFFF")));
  EXPECT_TRUE(BuildSimilarWordsPage(items, true)
                  .contains(QString::fromUtf8("big &gt;&gt; 大\r\n&lt;b&gt;&amp;\r\n</div>")));
  // Unlike the items of a file, web pieces are trimmed and blank ones dropped: four pieces leave
  // two items.
  EXPECT_EQ(WebAnswerItems(" a <@><@>  <@>b>>c "), (QStringList{"a", "b>>c"}));
}

}  // namespace
}  // namespace vm::test
