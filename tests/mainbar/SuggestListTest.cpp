/*
 * Checks the parts of the suggestion pop-up that can be tried without opening it: turning a list
 * text or list file into rows of value and label, working out the height for a number of rows,
 * reading choice links, and finding a place beside the result page. A collocation label yields a
 * value such as "decision,CNV", and a choice link carries that value after "cmd:suggest:". The
 * list file test works on real files in a scratch folder and resets the application state at its
 * start and end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "checking/bar/SuggestList.h"
#include "checking/bar/SuggestPage.h"
#include "checking/bar/SuggestPlace.h"
#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

TEST(SuggestListTest, CollocationLabelGivesTheWordAndTheCodeOfTheFirstFittingRow) {
  struct Case {
    const char* label;
    const char* value;
  };
  // Split at single blanks, "decision 名詞 + 動詞" has the word in field 0 and the two names in fields
  // 1 and 3. A double blank moves both names one field on, so no row of the table fits. A pair
  // that the table lacks, such as 名詞 + 副詞, gives an empty value as well.
  const Case cases[] = {
      {"decision 名詞 + 動詞", "decision,CNV"},
      {"idea 名詞 + 形容詞", "idea,CNJ"},
      {"interest 名詞 + 介系詞", "interest,CNP"},
      {"speak 動詞 + 副詞", "speak,CVM"},
      {"happy 形容詞 + 副詞", "happy,CJM"},
      {"decision 名詞 + 副詞", ""},
      // Names count wherever they stand in their field.
      {"make (動詞) + (副詞)", "make,CVM"},
      // Fewer fields than the table reads: the missing ones are empty.
      {"decision 名詞", ""},
      {"decision", ""},
      {"", ""},
      // A double blank makes an empty field, as splitting at single blanks does.
      {"decision  名詞 + 動詞", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSuggestParameter(QString::fromUtf8(c.label)), QString::fromUtf8(c.value))
        << c.label;
  }
}

TEST(SuggestListTest, TextListsGiveRowsByTheirKind) {
  using Rows = QList<SuggestRow>;
  struct Case {
    const char* kind;
    const char* list;
    Rows rows;
  };
  // COL items are trimmed and blank ones dropped, but a label without a code still makes a row,
  // with an empty value. SYN items need text on both sides of the first "||": of "a||b,c,||d,e||"
  // only the first item is left, and a third part such as "extra" is ignored. A kind other than
  // these two gives no rows.
  const Case cases[] = {
      {"COL", "", {}},
      {"COL", " , ,  ", {}},
      {"COL",
       " decision 名詞 + 動詞 , happy 形容詞 + 副詞,",
       {{"decision,CNV", QString::fromUtf8("decision 名詞 + 動詞")},
        {"happy,CJM", QString::fromUtf8("happy 形容詞 + 副詞")}}},
      {"COL", "odd 名詞 + 副詞", {{"", QString::fromUtf8("odd 名詞 + 副詞")}}},
      {"SYN", "a||b,c,||d,e||", {{"a", "b"}}},
      {"SYN",
       " choice || 選擇 || extra , judgment||判斷",
       {{"choice", QString::fromUtf8("選擇")}, {"judgment", QString::fromUtf8("判斷")}}},
      {"SYN", " || ", {}},
      {"XYZ", "a||b,decision 名詞 + 動詞", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SuggestRowsFromText(c.kind, QString::fromUtf8(c.list)), c.rows)
        << c.kind << " " << c.list;
  }
}

TEST(SuggestListTest, OnlyAFullPathInTheEngineFolderIsReadAsAListFileAndThenDeleted) {
  test::ScratchFolder scratch;
  ResetAppState();
  // Ends in a slash because file names are appended to it directly.
  App().env.EngineFolder = JoinPath(scratch.path(), "Lexomir") + "/";
  ASSERT_TRUE(EnsurePrivateFolder(App().env.EngineFolder));
  const QString inside = App().env.EngineFolder + "tmp7.txt";
  const QString outside = scratch.file("list.txt");
  // The blanks around the first label and the empty line are there to be trimmed and skipped.
  const QByteArray lines =
      ToCp950(QString::fromUtf8("  decision 名詞 + 動詞 \r\n\r\nodd 名詞 + 副詞\r\n"));
  ASSERT_TRUE(WriteFileAtomic(inside, lines));
  ASSERT_TRUE(WriteFileAtomic(outside, lines));
  // This file exists in the engine folder, so its refusal below is due to the bare name, not to a
  // missing file.
  ASSERT_TRUE(WriteFileAtomic(App().env.EngineFolder + "registry.set", "sentence=0\r\n"));

  EXPECT_FALSE(SuggestListFile(outside));
  EXPECT_FALSE(SuggestListFile("registry.set"));
  EXPECT_FALSE(SuggestListFile(App().env.EngineFolder + "missing.txt"));
  // Finding the file leaves it in place; SuggestRowsFromFile deletes it after reading, so a second
  // read gives no rows.
  const std::optional<QString> file = SuggestListFile(inside);
  ASSERT_TRUE(file);
  EXPECT_EQ(SuggestRowsFromFile(*file),
            (QList<SuggestRow>{{"decision,CNV", QString::fromUtf8("decision 名詞 + 動詞")},
                               {"", QString::fromUtf8("odd 名詞 + 副詞")}}));
  EXPECT_FALSE(QFile::exists(inside));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_TRUE(SuggestRowsFromFile(inside).isEmpty());
  ResetAppState();
}

TEST(SuggestPageTest, HeightGrowsWithTheRowsWithinTheWindowsLimits) {
  EXPECT_EQ(SuggestHeightTwips(0), 2150);
  EXPECT_EQ(SuggestHeightTwips(9), 420 * 9 + 2150);
  // Far more rows than a 16-bit height could hold.
  EXPECT_EQ(SuggestHeightTwips(100000), 42002150);
  // 420 times INT32_MAX is far beyond 32 bits, so the result stays positive only if the product is
  // worked out in a wider type or held back.
  EXPECT_GT(SuggestHeightTwips(INT32_MAX), 0);

  struct Case {
    double height;
    double fitted;
  };
  // Heights are held between the given 5670 and 6750, which is 450 pixels of 15 twips; 5930 lies
  // between them and passes unchanged.
  const Case cases[] = {{2150, 5670}, {5670, 5670}, {5930, 5930}, {6750, 6750}, {42002150, 6750}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FittedSuggestHeight(c.height, 5670, 15), c.fitted) << c.height;
  }
}

TEST(SuggestPageTest, ChoiceLinksCarryTheirValue) {
  EXPECT_TRUE(IsSuggestChoice("cmd:suggest:decision,CNV"));
  EXPECT_FALSE(IsSuggestChoice("cmd:show:12"));
  EXPECT_EQ(SuggestChoiceValue("cmd:suggest:decision,CNV"), "decision,CNV");
  EXPECT_EQ(SuggestChoiceValue("cmd:suggest:"), "");
}

// The pop-up opens beside the result page, never over its first lines, and
// stays whole on the screen when it grows to its tallest.
TEST(SuggestListTest, PopUpOpensBesideTheResultPage) {
  const QSize popup(366, 378);
  const int tallest = 450;
  // The gap to the page is 8 pixels: on the right 465 + 989 + 8 = 1462, on the left 900 - 366 - 8
  // = 526. A page top of 800 is too low for the tallest pop-up, so the top becomes 1080 - 450 =
  // 630.
  const struct {
    const char* what;
    QRect screen;
    QRect page;
    QPoint place;
  } cases[] = {
      {"room on the right (the browser window centred on 1920 x 1080)", QRect(0, 0, 1920, 1080),
       QRect(465, 219, 989, 641), QPoint(1462, 219)},
      {"room on the left only", QRect(0, 0, 1920, 1080), QRect(900, 100, 989, 641),
       QPoint(526, 100)},
      {"top kept so that the tallest pop-up stays on the screen", QRect(0, 0, 1920, 1080),
       QRect(465, 800, 989, 641), QPoint(1462, 630)},
      {"a second screen to the right", QRect(1920, 0, 1280, 1024), QRect(2000, 0, 800, 600),
       QPoint(2808, 0)},
      {"no room on either side: the bottom-right corner", QRect(0, 0, 1024, 768),
       QRect(17, 63, 989, 641), QPoint(658, 318)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint place = SuggestPlace(c.screen, c.page, popup, tallest);
    EXPECT_EQ(place, c.place);
    // Uses the tallest height, not the 378 of popup, so that both checks also hold after the
    // window has grown.
    const QRect shown(place, QSize(popup.width(), tallest));
    EXPECT_TRUE(c.screen.contains(shown));
    // The page's first lines: its upper part across its width.
    EXPECT_FALSE(shown.intersects(QRect(c.page.topLeft(), QSize(c.page.width(), 250))));
  }
}

}  // namespace
}  // namespace vm
