#include <QFile>

#include "checking/SentenceRecords.h"
#include "platform/Files.h"
#include "records/SelectAllBoxes.h"
#include "records/SentenceExport.h"
#include "records/SentenceList.h"
#include "records/SentenceRecheck.h"
#include "startup/AppState.h"
#include "tests/records/FakeRecordViews.h"
#include "tests/records/RecordsFixture.h"

namespace vm::test {
namespace {

class SentenceListTest : public RecordsTest {
 protected:
  int Rows(const QString& table) { return Field("SELECT COUNT(*) FROM " + table).toInt(); }

  FakeSentenceListView view_{bar_};
  SentenceList list_{view_};
};

// A page that does not answer in time is said as such, whatever is ticked.
TEST_F(SentenceListTest, ButtonsOnAnEmptyListOrWithNothingTickedOnlyTellTheLearner) {
  struct Case {
    bool rows;
    int index;
    const char* message;
    bool pageAnswers = true;
  };
  const Case cases[] = {
      {false, 0, "13"},          {false, 1, "13"},          {false, 2, "13"},
      {true, 0, "14"},           {true, 1, "14"},           {true, 2, "14"},
      {true, 0, "14100", false}, {true, 1, "14100", false}, {true, 2, "14100", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Exec("DELETE FROM oksentence");
    if (c.rows) AddCorrect("101", "I am here.", kDay1);
    prompts_ = ScriptedPrompts();
    list_.ShowDaySentences("OKONLY", "");
    view_.page.Tick({1});
    if (c.pageAnswers) view_.page.ticked.clear();
    view_.pageAnswers = c.pageAnswers;
    list_.picButtons_Click(c.index);
    EXPECT_EQ(prompts_.shown, QStringList{c.message});
    EXPECT_EQ(view_.layoutAsked + view_.timers, 0);
    EXPECT_TRUE(bar_.checkedTexts.isEmpty());
    EXPECT_EQ(Flags("oksentence"), c.rows ? "N" : "");
  }
}

TEST_F(SentenceListTest, DeleteMarksTheTickedRowsAndListsTheSameDaysAgainAfterMessage17) {
  AddStandardRows();
  AddCorrect("107", "Also day one.", kDay1);
  list_.ShowDaySentences("OKONLY", "2014/3/2");
  EXPECT_EQ(list_.RowCount(), 3);
  view_.page.Tick({1, 3});

  prompts_.answers = QStringList{"CANCEL"};
  list_.picButtons_Click(1);
  EXPECT_EQ(Flags("oksentence"), "NYNDNYN");

  EXPECT_TRUE(prompts_.progress.isEmpty());  // nothing to wait for

  prompts_.answers = QStringList{"OK"};
  list_.picButtons_Click(1);
  // Both ticked rows were never sent: they go at once.
  EXPECT_EQ(Flags("oksentence"), "YNDNY");
  EXPECT_EQ(prompts_.progress, QStringList{"3005"});  // the wait box while marking
  EXPECT_EQ(prompts_.closed, 1);
  EXPECT_EQ(view_.timers, 1);
  EXPECT_EQ(ReadBackPage(view_.page.html).boxes.size(), 3);  // shown until message 17

  list_.tmrMessage_Timer();
  EXPECT_EQ(prompts_.shown, (QStringList{"15", "15", "17"}));
  EXPECT_EQ(list_.Dates(), "2014/3/2");
  EXPECT_EQ(ReadBackPage(view_.page.html).boxes, (QMap<int, QString>{{1, "102"}}));

  // A day whose sentences are all deleted shows an empty table.
  view_.page.Tick({1});
  prompts_.answers = QStringList{"OK"};
  list_.picButtons_Click(1);
  list_.tmrMessage_Timer();
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_TRUE(ReadBackPage(view_.page.html).boxes.isEmpty());
  EXPECT_EQ(Flags("oksentence"), "DNDNY");  // on the server: marked, not removed
}

TEST_F(SentenceListTest, RecheckHandsTheSentenceToTheBarAndStoresNothingWhateverTheResult) {
  AddCorrect("101", "It's fine.", kDay1);
  AddCorrect("102", "Say \"a<b\" & c.", kDay1);
  for (const char* result : {"0", "1", "2"}) {
    SCOPED_TRACE(result);
    bar_ = FakeRecordsBar();
    // The check outlives this turn of the loop: it keeps its own result.
    bar_.check = [&, result](const QString& text) {
      EXPECT_TRUE(StoreCheckedSentence({result, text, "*" + text + "*", "E01#x"}, kDay2));
    };
    list_.ShowDaySentences("OKONLY", "");
    view_.page.Tick({2});
    list_.PageCommand("cmd:passEngine");  // the double-click
    EXPECT_EQ(bar_.checkedTexts, QStringList{"Say \"a<b\" & c."});
    EXPECT_EQ(bar_.selStart, 0);
    EXPECT_EQ(bar_.selLength, 14);
    EXPECT_EQ(bar_.fontName, "Arial");
    EXPECT_EQ(bar_.colour, 0xFFCC00u);
    EXPECT_TRUE(bar_.noSaveDuringCheck);
    EXPECT_FALSE(App().handoff.RecheckNoSave);
    EXPECT_TRUE(view_.page.ticked.isEmpty());  // its box unticked
    EXPECT_EQ(Rows("oksentence"), 2);
    EXPECT_EQ(Rows("errsentence"), 0);
    EXPECT_EQ(Rows("mistakes"), 0);
  }
  // A stored U+2019 goes back to the bar as an apostrophe.
  view_.page.Tick({1});
  list_.picButtons_Click(2);
  EXPECT_EQ(bar_.checkedTexts.last(), "It's fine.");
  EXPECT_TRUE(prompts_.shown.isEmpty());
}

// One check at a time: 分析 while another check runs (a single check of the
// bar or an essay check) does nothing at all.
TEST_F(SentenceListTest, RecheckWhileAnotherCheckRunsChangesNothing) {
  AddCorrect("101", "He go home.", kDay1);
  list_.ShowDaySentences("OKONLY", "");
  bar_.text = "The sentence under check.";
  view_.page.Tick({1});
  App().handoff.CheckBusy = true;

  list_.PageCommand("cmd:passEngine");
  list_.picButtons_Click(2);

  EXPECT_EQ(bar_.text, "The sentence under check.");
  EXPECT_TRUE(bar_.checkedTexts.isEmpty());
  EXPECT_EQ(bar_.selStart, -1);
  EXPECT_EQ(bar_.colour, 0u);
  EXPECT_FALSE(App().handoff.RecheckNoSave);
  EXPECT_FALSE(view_.page.ticked.isEmpty());  // its box stays ticked
  EXPECT_TRUE(prompts_.shown.isEmpty());

  // Once that check has ended the re-check goes ahead.
  App().handoff.CheckBusy = false;
  list_.picButtons_Click(2);
  EXPECT_EQ(bar_.checkedTexts, QStringList{"He go home."});
}

TEST_F(SentenceListTest, LongListWritesItsFirstRowsAndReadsOnInListOrder) {
  // Days given out of order and several rows a day: the later rows follow
  // the first ones exactly in list order, each once.
  constexpr int kRows = 2450;
  QStringList expected;
  InOneTransaction([&] {
    for (int i = 0; i < kRows; ++i) {
      const QDate day = kDay1.addDays((i * 7) % 5);
      AddCorrect(QString::number(10000 + i), QStringLiteral("S%1.").arg(i), day);
    }
  });
  for (int d = 0; d < 5; ++d)
    for (int i = 0; i < kRows; ++i)
      if ((i * 7) % 5 == d) expected << QString::number(10000 + i);
  list_.ShowDaySentences("OKONLY", "");
  EXPECT_EQ(list_.RowCount(), 200);
  EXPECT_EQ(view_.rowFeeds, 1);
  EXPECT_EQ(ReadBackPage(view_.page.html).boxes.size(), 200);
  EXPECT_EQ(list_.GetCheckCounts(), 0);  // reads every row in first
  EXPECT_EQ(list_.RowCount(), kRows);
  EXPECT_FALSE(list_.AddNextRows());
  const QMap<int, QString> boxes = ReadBackPage(view_.page.html).boxes;
  EXPECT_EQ(boxes.values(), expected);
  EXPECT_EQ(boxes.lastKey(), kRows);
}

TEST_F(SentenceListTest, RecheckOfMoreThanOneTickedRowShowsMessage16AndKeepsTheTicks) {
  AddStandardRows();
  list_.ShowDaySentences("OKONLY", "");
  view_.page.Tick({1, 3});
  list_.PageCommand("cmd:passEngine");
  list_.PageCommand("cmd:other");  // not the list's command
  EXPECT_EQ(prompts_.shown, QStringList{"16"});
  EXPECT_EQ(view_.page.ticked, (QSet<int>{1, 3}));
  EXPECT_TRUE(bar_.checkedTexts.isEmpty());
}

TEST_F(SentenceListTest, ExportWritesTheTickedSentencesInEitherLayoutByteForByte) {
  AddCorrect("101", "I am here.", kDay1);
  AddCorrect("102", "Is it?", kDay1);
  AddCorrect("103", "Not ticked.", kDay1);
  AddCorrect("104", "It's done", kDay1);
  struct Case {
    const char* answer;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"1", "I am here. Is it? It's done. \r\n"},
      {"2", "I am here.\r\nIs it?\r\nIt's done\r\n\r\n"},
  };
  const QString path = scratch_.file("mine.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    QFile::remove(path);
    prompts_ = ScriptedPrompts();
    list_.ShowDaySentences("OKONLY", "");
    view_.page.Tick({1, 2, 4});
    view_.layoutAnswer = c.answer;
    view_.fileAnswer = path;
    list_.picButtons_Click(0);
    EXPECT_EQ(ReadFileBytes(path).value_or("missing"), c.bytes);
    EXPECT_EQ(prompts_.shown, QStringList{"18"});
    EXPECT_TRUE(view_.page.ticked.isEmpty());  // done with: nothing stays ticked
  }
  // Every end mark ends a sentence of the paragraph.
  EXPECT_EQ(BuildSentenceExport({"Stop!", "Isn't it?", "Go", "Done."}, ExportLayout::OneParagraph),
            QByteArray("Stop! Isn't it? Go. Done. \r\n"));
  // Text outside ASCII is written in the system code page.
  EXPECT_EQ(BuildSentenceExport({QString::fromUtf8("造句")}, ExportLayout::OneSentencePerLine),
            QByteArray("\xb3\x79\xa5\x79\r\n\r\n"));
}

// The question names how many sentences go, and an export leaves nothing
// ticked, so that a later deletion takes only what the learner ticks then.
TEST_F(SentenceListTest, DeleteNamesItsCountAndTakesNothingAnExportLeftBehind) {
  for (int i = 1; i <= 5; ++i)
    AddCorrect(QString::number(100 + i), QString("Sentence %1.").arg(i), kDay1);
  list_.ShowDaySentences("OKONLY", "");
  view_.page.Tick({1, 2, 3});
  view_.layoutAnswer = "2";
  view_.fileAnswer = scratch_.file("out.txt");
  list_.picButtons_Click(0);
  EXPECT_EQ(view_.tickClears, 1);

  view_.page.Tick({4, 5});
  prompts_.answers = QStringList{"OK"};
  list_.picButtons_Click(1);
  EXPECT_EQ(prompts_.shown, (QStringList{"18", "15"}));
  EXPECT_EQ(prompts_.details.value(1), QString::fromUtf8("將刪除 2 筆記錄"));
  EXPECT_EQ(Flags("oksentence"), "NNN");
  EXPECT_TRUE(App().wait.MessageDetailText.isEmpty());  // the line went with its box

  // A failed or cancelled export leaves the ticks as they were.
  list_.ShowDaySentences("OKONLY", "");
  view_.page.Tick({1});
  view_.fileAnswer.clear();
  list_.picButtons_Click(0);
  EXPECT_EQ(view_.page.ticked, QSet<int>{1});
  EXPECT_EQ(view_.tickClears, 1);
}

TEST_F(SentenceListTest, ExportEndsQuietlyWhenCancelledOrRefusedAndTellsAFailedSave) {
  AddCorrect("101", "I am here.", kDay1);
  const QString existing = scratch_.file("old.txt");
  WriteFile(existing, "keep");
  struct Case {
    const char* name;
    QString layout, file;
    QStringList answers;
    int filesAsked;
    QStringList shown;
  };
  const Case cases[] = {
      {"layout cancelled", "", existing, {}, 0, {}},
      {"file cancelled", "2", "", {}, 1, {}},
      {"overwrite refused", "1", existing, {"NO"}, 1, {"12"}},
      // A save that fails is told, never taken for done.
      {"unwritable", "2", scratch_.file("no/such/folder/x.txt"), {}, 1, {"18001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_ = ScriptedPrompts();
    prompts_.answers = c.answers;
    view_.layoutAnswer = c.layout;
    view_.fileAnswer = c.file;
    view_.fileAsked = 0;
    list_.ShowDaySentences("OKONLY", "");
    view_.page.Tick({1});
    list_.picButtons_Click(0);
    EXPECT_EQ(view_.fileAsked, c.filesAsked);
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(ReadFileBytes(existing).value_or(""), "keep");
  }
  prompts_ = ScriptedPrompts();
  prompts_.answers = QStringList{"YES"};
  view_.layoutAnswer = "1";
  view_.fileAnswer = existing;
  list_.picButtons_Click(0);
  EXPECT_EQ(ReadFileBytes(existing).value_or(""), "I am here. \r\n");
  EXPECT_EQ(prompts_.shown, (QStringList{"12", "18"}));
}

TEST(SelectAllBoxesTest, ClicksSetThePicturesAndTheRows) {
  using Change = SelectAllBoxes::RowChange;
  struct Step {
    int index;
    Change change;
    bool all, invert;
  };
  const Step steps[] = {
      {0, Change::CheckAll, true, false},  {0, Change::UncheckAll, false, false},
      {0, Change::CheckAll, true, false},  {1, Change::InvertAll, false, true},
      {1, Change::InvertAll, false, true}, {0, Change::CheckAll, true, false},
      {5, Change::None, true, false},
  };
  SelectAllBoxes boxes;
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    EXPECT_EQ(boxes.Click(s.index), s.change);
    EXPECT_EQ(boxes.Checked(0), s.all);
    EXPECT_EQ(boxes.Checked(1), s.invert);
  }
}

}  // namespace
}  // namespace vm::test
