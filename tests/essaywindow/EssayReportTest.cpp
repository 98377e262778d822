/*
 * Checks how stored essay rows become the report page, and how the first text is split and shown.
 * The fixture writes rows straight into the database; the rows are read back, turned into entries
 * with a colour and key for each sentence, and built into HTML that is compared as text. Sentences
 * and their errors meet through the essay id and the place within the essay. The order of row ids
 * matters too, since a later row can replace an earlier one at the same place.
 */
#include <QStringList>

#include "essay/EssayReportEntries.h"
#include "essay/EssayReportPage.h"
#include "essay/EssayReportRows.h"
#include "essay/FirstTextPage.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/Md5.h"
#include "tests/checking/CheckingFixture.h"

namespace vm::test {
namespace {

// The page puts "_images/..." straight behind this prefix, so it needs the closing slash. The
// tests only compare text and load no picture from it.
const QString kImages = QStringLiteral("http://127.0.0.1:1/");

// A learner's database with essays written straight into it, and the error
// catalogue beside it.
class EssayReportTest : public CheckingTest {
 protected:
  void SetUp() override {
    CheckingTest::SetUp();
    // The path is set before the catalogue is opened, because the report and AddOutline find the
    // catalogue through the application state.
    App().env.ErrTypeDbConnectString = JoinPath(scratch_.path(), "err4list.mdb");
    std::unique_ptr<Database> catalogue = Database::Open(App().env.ErrTypeDbConnectString, true);
    ASSERT_TRUE(catalogue);
    const std::optional<QByteArray> schema =
        ReadFileBytes(QStringLiteral(VELMORA_SCHEMA_DIR) + "/err4list.sql");
    // The schema is tested first, so a missing file fails here instead of dereferencing an empty
    // optional.
    ASSERT_TRUE(schema && catalogue->ExecScript(QString::fromUtf8(*schema)));
  }

  // Without a corrected text, both text columns hold the original. The tests use finalSet "N" for
  // a finished essay and "A" for an interrupted one.
  void AddEssay(const QString& id, const QString& finalSet, const QString& org,
                const QString& corrected = QString()) {
    Exec("INSERT INTO essay VALUES (?, 'W1', ?, ?, ?, 'N', ?, '2026-03-01')",
         {id, QString::fromUtf8("我的短文"), ToStoredText(org),
          ToStoredText(corrected.isEmpty() ? org : corrected), finalSet});
  }
  // The place ties this row to the errors of the same sentence. As the tests show, haveHtm "N" is
  // a plain correct sentence, "2" one with a warning, and "1" a correct row that kept an error's
  // page.
  void AddOk(const QString& sid, const QString& essayId, const QString& place,
             const QString& sentence, const QString& haveHtm = "N") {
    Exec("INSERT INTO oksentence VALUES (?, 'N', ?, '2026-03-01', 'N', ?, ?, ?)",
         {sid, ToStoredText(sentence), essayId, place, haveHtm});
  }
  // The asterisks in the marked sentence enclose the wrong part; the report removes them before
  // showing it.
  void AddError(const QString& id, const QString& essayId, const QString& place,
                const QString& marked, const QString& code) {
    Exec("INSERT INTO errsentence VALUES (?, ?, ?, '2026-03-01', 'N', ?, ?, '1')",
         {id, ToStoredText(marked), code, essayId, place});
  }
  // Codes without an outline are allowed: their errors are still listed, just without that text.
  void AddOutline(const QString& code, const QString& outline) {
    std::unique_ptr<Database> catalogue = Database::Open(App().env.ErrTypeDbConnectString);
    ASSERT_TRUE(catalogue && catalogue->Exec("INSERT INTO errmain VALUES (?, ?)", {code, outline}));
  }

  // The key maker counts from K1 anew on each call, so keys are predictable and show how many were
  // drawn.
  QList<EssayReportEntry> Entries(const QString& essayId) {
    int keys = 0;
    return EssayReportEntries(ReadEssayReportRows(essayId),
                              [&keys] { return QStringLiteral("K%1").arg(++keys); });
  }
  // The rows are read twice, here and in Entries, which is harmless as long as nothing is stored
  // in between.
  QString Page(const QString& essayId) {
    const EssayReportRows rows = ReadEssayReportRows(essayId);
    return BuildEssayReportPage(rows, Entries(essayId), kImages);
  }
};

// The exact summary line of the page, with sentences and words in blue and errors in red.
// Comparing it whole keeps a number from matching elsewhere in the page.
QString totals(int sentences, int words, int errors) {
  const QString big = "<font style='font-family:Cambria;font-size:24px;font-weight:bold;color:";
  return QString::fromUtf8("全文共 ") + big + "#0000FF;'>" + QString::number(sentences) +
         QString::fromUtf8("</font> 個句子，共計 ") + big + "#0000FF;'>" + QString::number(words) +
         QString::fromUtf8("</font> 個字，犯錯 ") + big + "#FF0000;'>" + QString::number(errors) +
         QString::fromUtf8("</font> 次");
}

QStringList colours(const QList<EssayReportEntry>& entries) {
  QStringList list;
  for (const EssayReportEntry& entry : entries) list << entry.colour;
  return list;
}

// Places 100 to 400 stand for the four outcomes: correct, warned, corrected after two errors, and
// correct with a kept error page.
TEST_F(EssayReportTest, FinishedEssayShowsEachSentenceInTheColourOfItsOutcome) {
  AddEssay("E1", "N", "It was fine. I like apples. He go home. They don't stay.",
           "It was fine. I like apples. He goes home. They don't stay.");
  AddOk("5", "E1", "100", "It was fine.");
  AddOk("6", "E1", "200", "I like apples.", "2");
  AddOk("9", "E1", "300", "He goes home.");
  AddOk("10", "E1", "400", "They don't stay.", "1");
  // The stray blank before the full stop is deliberate: the page must show "He go home." and link
  // to the MD5 of "Hegohome.", the sentence without marks or blanks.
  AddError("7", "E1", "300", "He *go* home .", "SV001");
  AddError("8", "E1", "300", "He *goed* home.", "VF002");
  // Only SV001 gets an outline, so its text must appear exactly once although two errors are
  // listed.
  AddOutline("SV001", QString::fromUtf8("主詞與動詞不一致"));
  const QString page = Page("E1");

  EXPECT_TRUE(page.startsWith("<html>"));
  EXPECT_TRUE(page.contains("function ShowErrDiv(pId)\r\n"));
  const qsizetype correct =
      page.indexOf("<span style='color:#008000;font-weight:bold;'>It was fine.</span>\r\n");
  const qsizetype warning = page.indexOf(QString::fromUtf8(
      "<span style='color:#FF6600;font-weight:bold;text-decoration: underline;"
      "cursor:pointer;'  title ='需注意句子，點一下可查看詳細批改內容'  onmouseover="));
  const qsizetype corrected = page.indexOf(QString::fromUtf8(
      "<span style='color:#FF0000;font-weight:bold;text-decoration: underline;cursor:pointer;'  "
      "title ='修正過2次，點一下可查看詳細批改內容'  onmouseover="));
  // indexOf gives -1 for a missing text, so the first position is checked against 0 before the
  // others are compared with it.
  ASSERT_GE(correct, 0);
  ASSERT_GT(warning, correct);
  ASSERT_GT(corrected, warning);
  // The warning opens its kept engine page; the corrected sentence its detail.
  EXPECT_TRUE(page.contains("onclick=\"javascript:location.href='cmd:show:" + MD5("Ilikeapples.") +
                            "';\""));
  EXPECT_TRUE(page.contains("I like apples.<img src='" + kImages + "_images/ico_vlm_ext.gif'"));
  EXPECT_TRUE(page.contains(" onclick=\"javascript:ShowErrDiv('err300');\">He goes home.<img"));
  EXPECT_TRUE(page.contains("<div align='left' id='err300' style='width:95%;"));
  // Each wrong version in row order, closed up and without its marks, with
  // the link to its engine page and the outline its code has.
  const qsizetype first = page.indexOf(
      QString::fromUtf8("第1次錯誤：\r\n</font><a href='cmd:show:") + MD5("Hegohome.") + "'");
  const qsizetype second = page.indexOf(
      QString::fromUtf8("第2次錯誤：\r\n</font><a href='cmd:show:") + MD5("Hegoedhome.") + "'");
  ASSERT_GT(first, corrected);
  EXPECT_GT(second, first);
  EXPECT_TRUE(page.contains(" >\r\nHe go home.<img src='" + kImages + "_images/ico_vlm_hint.gif'"));
  EXPECT_EQ(page.count(QString::fromUtf8("主詞與動詞不一致")), 1);
  EXPECT_TRUE(page.contains("_images/ico_vlm_closeup.gif"));
  // A correct row that kept an error's page shows nothing, yet counts.
  EXPECT_FALSE(page.contains("They don't stay."));
  EXPECT_FALSE(page.contains(QString::fromUtf8("被中斷")));
  // Four sentences of three words each make 12, the hidden one included; the two errors belong to
  // the same sentence.
  EXPECT_TRUE(page.contains(totals(4, 12, 2)));
  EXPECT_TRUE(page.endsWith("</body>\r\n</html>\r\n"));
}

TEST_F(EssayReportTest, InterruptedEssayIsDividedAgainAndMarksWhereTheCheckStopped) {
  struct Case {
    const char* name;
    QString org;
    std::function<void()> rows;
    QStringList colours;
    QString lastSentence;
    bool breakPoint;
    int words;
    int errors;
  };
  // In the first case place 200 has an error but no correct row, so the check stopped there: that
  // sentence is pink and the two after it grey. Words are 3+3+3+2 = 11, unreached sentences
  // included. In the second case place 100 was put right and 200 passed, so no sentence carries
  // the break mark and only the third is grey.
  const Case cases[] = {
      {"broken off at a correction",
       "It was fine. He go home. She go out.\r\nWe left.",
       [this] {
         AddOk("1", "E2", "100", "It was fine.");
         AddError("2", "E2", "200", "He *go* home.", "SV001");
       },
       {"#008000", "#FF0066", "#B0B0B0", "#B0B0B0"},
       "We left.",
       true,
       11,
       1},
      {"broken off before the sentence was stored",
       "He go home. It was fine. She go out.",
       [this] {
         AddError("1", "E2", "100", "He *go*  home.", "SV001");
         AddOk("2", "E2", "100", "He goes home.");
         AddOk("3", "E2", "200", "It was fine.");
       },
       {"#FF0000", "#008000", "#B0B0B0"},
       "She go out.",
       false,
       9,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the same essay id, so rows left from the first would mix into the second.
    for (const QString table : {"essay", "oksentence", "errsentence"}) Exec("DELETE FROM " + table);
    AddEssay("E2", "A", c.org);
    c.rows();
    const QList<EssayReportEntry> entries = Entries("E2");
    EXPECT_EQ(colours(entries), c.colours);
    // A sentence the check never reached has no stored place.
    EXPECT_EQ(entries.last().sentence, c.lastSentence);
    // Only sentences the check never reached draw a new key: two grey ones end at K2, a single one
    // at K1.
    EXPECT_EQ(entries.last().key, "K" + QString::number(c.colours.count("#B0B0B0")));
    const QString page = Page("E2");
    EXPECT_EQ(page.contains(QString::fromUtf8("未修改正確即中斷")), c.breakPoint);
    EXPECT_EQ(page.contains(QString::fromUtf8(
                  "_images/ico_sys_break_point_flash.gif' border='0' alt='系統批改到此處被中斷'")),
              c.breakPoint);
    // This notice appears for every interrupted essay, whether or not a sentence carries the break
    // mark.
    EXPECT_TRUE(page.contains(QString::fromUtf8(
        "_images/vlm_icon_warning.gif' border='0'>&nbsp;這篇短文批改過程中被中斷，"
        "批改分析僅分析至中斷點</p>")));
    EXPECT_TRUE(page.contains(totals(static_cast<int>(c.colours.size()), c.words, c.errors)));
  }
}

TEST_F(EssayReportTest, FirstTextIsDividedLikeTheCheckButLineBreaksEndNoSentence) {
  struct Case {
    const char* text;
    QStringList sentences;
  };
  // A full stop ends no sentence after "Mr." or "Dr." or within "p.m. today", but it does after a
  // lower-case "dr.". Each further mark of a run is a sentence of its own, so "Wait..." gives
  // three. Line breaks with the blanks around them shrink to one blank. A rest without an end is
  // dropped, as "Bye" is; in the fifth text neither "team." nor "p.m." ends a sentence, so nothing
  // is left.
  const Case cases[] = {
      {"Mr. Lee came at 5 p.m. today. Wait... Why?!",
       {"Mr. Lee came at 5 p.m. today.", "Wait.", ".", ".", "Why?", "!"}},
      {"Hello\r\nworld. Bye", {"Hello world."}},
      {"It is fun \r\n\r\n We go.", {"It is fun We go."}},
      {"I saw dr. Lee. I saw Dr. Lee.", {"I saw dr.", "Lee.", "I saw Dr. Lee."}},
      {"We are a team. See you at 5 p.m.", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitFirstText(c.text), c.sentences);
  }
}

TEST_F(EssayReportTest, SentenceCorrectedAfterAWarningIsListedOnceInItsFinalWording) {
  AddEssay("E5", "N", "I like apple. We eat them every day.",
           "I like apples. We eat them every day.");
  // The warned wording and the correction share their place; the
  // correction came later.
  AddOk("12", "E5", "100", "I like apple.", "2");
  AddOk("13", "E5", "100", "I like apples.");
  AddOk("14", "E5", "200", "We eat them every day.");

  const QList<EssayReportEntry> entries = Entries("E5");
  // Three rows were stored, but two share place 100, so one entry must remain for them.
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].sentence, "I like apples.");
  // The entry takes its page flag from the later row as well, so the warning is gone and the
  // sentence is green.
  EXPECT_EQ(entries[0].haveHtm, "N");
  EXPECT_EQ(entries[1].sentence, "We eat them every day.");
  const QString page = Page("E5");
  EXPECT_TRUE(
      page.contains("<span style='color:#008000;font-weight:bold;'>I like apples.</span>\r\n"));
  EXPECT_FALSE(page.contains("I like apple."));
  // Words are 3+5 = 8, taken from the final wording only, and a warning does not count as an
  // error.
  EXPECT_TRUE(page.contains(totals(2, 8, 0)));
}

TEST_F(EssayReportTest, StoredTextIsWrittenEscapedSoItCannotChangeThePage) {
  AddEssay("E3", "N", "x");
  // Stored text may hold markup, even a cmd link that would delete; it must come out as readable
  // characters.
  AddOk("1", "E3", "100", "<img src=x onerror=location.href='cmd:del:1'>.");
  // The apostrophe in the place tests the id, which is written both as an attribute and inside a
  // script string.
  AddOk("2", "E3", "1'2", "A & B.");
  AddError("3", "E3", "1'2", "A *&* B.", "XX001");
  AddOutline("XX001", "<b>bold</b> & \"quoted\"");
  const QString page = Page("E3");

  EXPECT_FALSE(page.contains("<img src=x"));
  EXPECT_TRUE(page.contains("&lt;img src=x onerror=location.href=&#39;cmd:del:1&#39;&gt;."));
  EXPECT_TRUE(page.contains(">A &amp; B.<img"));
  EXPECT_TRUE(page.contains("&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;"));
  // A place id can neither leave its attribute nor its script string.
  EXPECT_TRUE(page.contains("id='err1&#39;2'"));
  EXPECT_TRUE(page.contains("ShowErrDiv('err1\\u00272')"));
  EXPECT_FALSE(page.contains("err1'2"));
}

TEST_F(EssayReportTest, WordsAreCountedAtEverySingleBlank) {
  struct Case {
    const char* name;
    QStringList sentences;  // none: no essay row at all
    int words;
  };
  // Words are the pieces between single blanks: "We ran  home." splits into "We", "ran", an empty
  // piece and "home.", which makes 4. A lone full stop is one piece, and without any sentence the
  // count is 0, not 1.
  const Case cases[] = {
      {"a doubled blank counts an empty word", {"We ran  home."}, 4},
      {"a sentence of only its mark", {"."}, 1},
      {"several sentences", {"It was fine.", "We left."}, 5},
      {"an essay that is not there", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString table : {"essay", "oksentence"}) Exec("DELETE FROM " + table);
    // The last case stores no essay at all, so the page must also cope with finding no row.
    if (!c.sentences.isEmpty()) AddEssay("E4", "N", c.sentences.join(' '));
    int sid = 0;
    for (const QString& sentence : c.sentences) {
      ++sid;
      // Places run 101, 102 and so on, so no sentence replaces another.
      AddOk(QString::number(sid), "E4", QString::number(100 + sid), sentence);
    }
    EXPECT_TRUE(Page("E4").contains(totals(static_cast<int>(c.sentences.size()), c.words, 0)));
  }
}

TEST_F(EssayReportTest, FirstTextPageShowsTheTextAsTypedWithItsLineBreaks) {
  struct Case {
    const char* text;
    const char* cell;
  };
  // Only the pair of carriage return and line feed becomes a break; either one alone stays as it
  // is. Markup characters are escaped, while the breaks themselves remain real tags.
  const Case cases[] = {
      {"", ""},
      {"A.\r\nB.\r\n\r\nC.", "A.<br>B.<br><br>C."},
      {"a\rb\nc", "a\rb\nc"},
      {"x < y & z", "x &lt; y &amp; z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString page = BuildFirstTextPage(c.text);
    // The expected text includes what stands directly before and after the cell, so anything extra
    // inside it would fail too.
    EXPECT_TRUE(page.contains("line-height:150%;'>\r\n" + QString(c.cell) +
                              "\r\n</td>\r\n</table>\r\n</body>\r\n</html>\r\n"));
    EXPECT_TRUE(page.contains("<body scroll='auto'>\r\n<table width='100%' border='0'>\r\n"));
  }
}

}  // namespace
}  // namespace vm::test
