#include <memory>

#include "platform/Database.h"
#include "records/DailyRecord.h"
#include "records/SentenceList.h"
#include "records/WorkRecord.h"
#include "startup/AppState.h"
#include "tests/records/FakeRecordViews.h"
#include "tests/records/RecordsFixture.h"

namespace vm::test {
namespace {

class DailyRecordTest : public RecordsTest {
 protected:
  // workRec as "day chkright chkwrong dayFlag" lines, in date order.
  QStringList WorkRecRows() {
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    QStringList rows;
    for (const QVariantList& r :
         db->Query("SELECT sDate, chkright, chkwrong, dayFlag FROM workRec ORDER BY sDate").rows)
      rows << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join(
          ' ');
    return rows;
  }
  // The days of the day table as "day checks correct wrong".
  QStringList TableDays() {
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    QStringList days;
    for (const WorkDay& d : ReadWorkDays(*db))
      days << QString("%1 %2 %3 %4")
                  .arg(d.day.toString("yyyy-MM-dd"))
                  .arg(d.checks())
                  .arg(d.correct)
                  .arg(d.wrong);
    return days;
  }

  FakeDailyRecordView view_{bar_};
  DailyRecord diary_{view_};
};

TEST_F(DailyRecordTest, RebuildCountsEveryUndeletedRowOfEachDayFromScratch) {
  AddStandardRows();
  const QDate wrongOnly(2014, 12, 1);
  AddWrong("205", "*wrong* only.", wrongOnly);
  AddWrong("206", "Deleted wrong.", wrongOnly, "D");
  Exec("INSERT INTO workRec VALUES ('2013-01-01', '9', '9', 'N')");  // stale

  QStringList duringPause;
  view_.duringPause = [&] { duringPause = WorkRecRows(); };
  diary_.RebuildWorkRec();

  EXPECT_EQ(view_.pauses, 1);
  // The correct sentences' days first, the wrong ones merged in after the pause.
  EXPECT_EQ(duringPause, (QStringList{"2014-03-02 3 0 N", "2014-03-05 1 0 N", "2014-11-20 1 0 N"}));
  EXPECT_EQ(WorkRecRows(), (QStringList{"2014-03-02 3 1 N", "2014-03-05 1 1 N", "2014-11-20 1 2 N",
                                        "2014-12-01 0 1 N"}));
  // The bar was parked under progress box 3003 and put back.
  EXPECT_EQ(bar_.parks, 1);
  EXPECT_FALSE(bar_.parked);
  EXPECT_EQ(prompts_.progress, QStringList{"3003"});
  EXPECT_EQ(prompts_.closed, 1);
}

TEST_F(DailyRecordTest, DayTableCountsSingleSentencesNewestDayFirst) {
  AddStandardRows();
  diary_.RebuildWorkRec();
  // Day 2 holds essay sentences only: a workRec row, no table row. Day 1's
  // sentence marked deleted is not counted (it waits only for the upload).
  EXPECT_EQ(TableDays(), (QStringList{"2014-11-20 3 1 2", "2014-03-02 3 2 1"}));
  diary_.ShowWorkRec();
  EXPECT_EQ(diary_.DayCount(), 2);
  EXPECT_EQ(ReadBackPage(view_.page.html).boxes,
            (QMap<int, QString>{{1, "2014/11/20"}, {2, "2014/3/2"}}));
}

TEST_F(DailyRecordTest, ButtonsWithNoDayTickedShowMessage19) {
  AddStandardRows();
  diary_.RebuildWorkRec();
  diary_.ShowWorkRec();
  for (int index : {0, 1}) diary_.picButtons_Click(index);
  EXPECT_EQ(prompts_.shown, (QStringList{"19", "19"}));
  EXPECT_TRUE(view_.openedDays.isEmpty());
  EXPECT_EQ(view_.timers, 0);
}

TEST_F(DailyRecordTest, ListButtonOpensTheSentenceListForTheTickedDays) {
  AddStandardRows();
  diary_.RebuildWorkRec();
  diary_.ShowWorkRec();
  view_.page.Tick({1, 2});
  diary_.picButtons_Click(0);
  EXPECT_EQ(view_.openedDays, QStringList{"2014/11/20#2014/3/2"});
  EXPECT_TRUE(prompts_.shown.isEmpty());
}

TEST_F(DailyRecordTest, DeletingDaysMarksAllTheirSentencesAndTheDaysLeaveTheTable) {
  AddStandardRows();
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES ('E1', 'W', 'q', 'o', 'n', 'Y', 'N', ?)",
      {kDay1});
  diary_.RebuildWorkRec();
  diary_.ShowWorkRec();
  view_.page.Tick({2});  // 2014/3/2

  prompts_.answers = QStringList{"CANCEL"};
  diary_.picButtons_Click(1);
  EXPECT_EQ(Flags("oksentence"), "NYNDNY");
  EXPECT_EQ(view_.timers, 0);

  prompts_.answers = QStringList{"OK"};
  diary_.picButtons_Click(1);
  // The question names the rows it marks: three correct, one wrong (the one
  // already marked is not counted again).
  EXPECT_EQ(prompts_.details, (QStringList(2, QString::fromUtf8("將刪除 4 筆記錄"))));
  // Every row of the day, essay sentences included: rows on the server
  // marked, rows never sent removed; the essay row untouched, other days
  // untouched.
  EXPECT_EQ(Flags("oksentence"), "DDNY");
  EXPECT_EQ(Flags("errsentence"), "NNN");
  EXPECT_EQ(Flags("essay"), "Y");
  EXPECT_EQ(view_.timers, 1);

  // The table stays until message 17 is answered, then is rebuilt.
  const int writes = view_.page.writes;
  diary_.tmrMessage_Timer();
  EXPECT_EQ(prompts_.shown, (QStringList{"21", "21", "17"}));
  EXPECT_EQ(view_.page.writes, writes + 1);
  EXPECT_EQ(ReadBackPage(view_.page.html).boxes, (QMap<int, QString>{{1, "2014/11/20"}}));
  EXPECT_EQ(diary_.DayCount(), 1);
}

TEST_F(DailyRecordTest, SentenceDeletedInTheListLeavesItsDaysCounts) {
  AddStandardRows();
  FakeSentenceListView listView(bar_);
  SentenceList list(listView);
  list.ShowDaySentences("OKONLY", "2014/3/2");
  listView.page.Tick({1});
  prompts_.answers = QStringList{"OK"};
  list.picButtons_Click(1);
  EXPECT_EQ(Flags("oksentence"), "YNDNY");

  diary_.RebuildWorkRec();
  EXPECT_EQ(TableDays(), (QStringList{"2014-11-20 3 1 2", "2014-03-02 2 1 1"}));
  // The rebuilt record counts only the rows not marked deleted.
  EXPECT_EQ(Field("SELECT chkright FROM workRec WHERE sDate = ?", {kDay1}).toString(), "2");
}

}  // namespace
}  // namespace vm::test
