/*
 * Checks what quitting the program does: old records are purged, a large store is warned about,
 * new rows are uploaded, engine temporary files are deleted and the bar fades out. Each test
 * prepares rows and application state, calls CloseAppProcdure, then reads the database, the
 * settings file and the calls the fake bar recorded. The upload is replaced by a callback, and the
 * quit waits for it through the shared UploadDone flag, so a callback that leaves the flag unset
 * makes the quit run to its wait limit.
 */
#include "checking/CloseProcedure.h"

#include <QElapsedTimer>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "tests/checking/CheckingFixture.h"
#include "tests/requests/SilentListener.h"

namespace vm::test {
namespace {

class CloseProcedureTest : public CheckingTest {
 protected:
  void SetUp() override {
    CheckingTest::SetUp();
    // Built after the base SetUp, which resets the application state and creates the learner's
    // folders.
    close_ = NewClose();
  }

  // A close procedure whose upload run reports back at once.
  std::unique_ptr<CloseProcedure> NewClose() {
    auto close = std::make_unique<CloseProcedure>(bar_);
    close->SetUploadRun([this] {
      ++uploads_;
      App().wait.UploadDone = true;
    });
    return close;
  }

  // The ids are made from the flag alone, so two dates with flag Y both give "okY"; rows are told
  // apart by date and flag, as Kept does.
  void AddSentenceRows(const QString& date, const QString& upload) {
    Exec("INSERT INTO oksentence (sid, sDate, upload) VALUES (?, ?, ?)",
         {"ok" + upload, date, upload});
    Exec("INSERT INTO errsentence (id, sDate, upload) VALUES (?, ?, ?)",
         {"err" + upload, date, upload});
    Exec("INSERT INTO essay (essayId, sDate, upload) VALUES (?, ?, ?)",
         {"es" + upload, date, upload});
  }

  int Kept(const QString& table, const QString& date, const QString& upload) {
    return Field("SELECT COUNT(*) FROM " + table + " WHERE sDate = ? AND upload = ?",
                 {date, upload})
        .toInt();
  }

  std::unique_ptr<CloseProcedure> close_;
  int uploads_ = 0;
};

TEST_F(CloseProcedureTest, PurgeDeletesOnlyOldRowsThatReachedTheServer) {
  // 2013-09-03 is 180 days before this date and stays, while 2013-09-02 is 181 days before it and
  // goes. The late hour shows that the time of day does not move the boundary.
  App().env.ServerDateTime = "2014-03-02 23:59:00";
  for (const QString upload : {"Y", "N", "D"}) {
    AddSentenceRows("2013-09-02", upload);
    AddSentenceRows("2013-09-03", upload);
  }
  // These rows are inserted without an upload flag; their age alone decides.
  Exec("INSERT INTO workRec (sDate) VALUES ('2013-09-02'), ('2013-09-03')");

  EXPECT_TRUE(close_->CloseAppProcdure());

  for (const QString table : {"oksentence", "errsentence", "essay"}) {
    SCOPED_TRACE(table.toStdString());
    EXPECT_EQ(Kept(table, "2013-09-02", "Y"), 0);
    EXPECT_EQ(Kept(table, "2013-09-02", "N"), 1);
    EXPECT_EQ(Kept(table, "2013-09-02", "D"), 1);
    for (const QString upload : {"Y", "N", "D"}) EXPECT_EQ(Kept(table, "2013-09-03", upload), 1);
  }
  // The joined list proves two things at once: the old row is gone and the newer one is still
  // there.
  EXPECT_EQ(Field("SELECT group_concat(sDate) FROM workRec").toString(), "2013-09-03");
}

TEST_F(CloseProcedureTest, NothingIsPurgedWithoutServerDateOrOutsideTheDesktopEdition) {
  struct Case {
    const char* edition;
    const char* serverDate;
  };
  // The first case lacks only the server date; the other two have a date but a different edition.
  const Case cases[] = {
      {"VLM", ""}, {"VLQ", "2014-03-02 10:00:00"}, {"XYZ", "2014-03-02 10:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    App().env.EditionCode = c.edition;
    App().env.ServerDateTime = c.serverDate;
    AddSentenceRows("2000-01-01", "Y");
    Exec("INSERT INTO workRec (sDate) VALUES ('2000-01-01')");
    EXPECT_TRUE(NewClose()->CloseAppProcdure());
    // One row went into each of the four tables, so a sum of 4 means none was deleted.
    EXPECT_EQ(Rows("oksentence") + Rows("errsentence") + Rows("essay") + Rows("workRec"), 4);
    for (const QString table : {"oksentence", "errsentence", "essay", "workRec"})
      Exec("DELETE FROM " + table);
  }
}

TEST_F(CloseProcedureTest, LargeSentenceStoreIsWarnedAboutInTheDesktopEditionOnly) {
  struct Case {
    const char* edition;
    int correct;
    int wrong;
    bool warned;
  };
  // The two tables are not added together: 5000 and 5000 stay silent although they make 10000,
  // while 5001 in either one is enough for the warning.
  const Case cases[] = {
      {"VLM", 5000, 5000, false},
      {"VLM", 5001, 0, true},
      {"VLM", 0, 5001, true},
      {"VLQ", 5001, 5001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edition << " " << c.correct << " " << c.wrong);
    Exec("DELETE FROM oksentence");
    Exec("DELETE FROM errsentence");
    // The recursive query yields the numbers 1 to n, but its first row appears even when n is 0.
    // The outer condition then reads 0 > 0 and drops that row, so a count of 0 really inserts
    // nothing.
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO oksentence (sid, upload) SELECT i, 'Y' FROM n WHERE ? > 0",
        {c.correct, c.correct});
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO errsentence (id, upload) SELECT i, 'Y' FROM n WHERE ? > 0",
        {c.wrong, c.wrong});
    // Clears the list of shown messages, so a warning from the previous case can't satisfy this
    // one.
    prompts_ = ScriptedPrompts();
    App().env.EditionCode = c.edition;
    NewClose()->CloseAppProcdure();
    EXPECT_EQ(prompts_.shown, c.warned ? QStringList{"42"} : QStringList{});
  }
}

TEST_F(CloseProcedureTest, NewRowsAreUploadedAndWaitedForBeforeTheFadeOut) {
  struct Case {
    const char* flag;  // upload flag of the rows present; empty: no rows
    bool uploads;
  };
  // NeedSync is Y in all four cases, so the flag of the rows decides: only N starts an upload.
  const Case cases[] = {{"N", true}, {"D", false}, {"Y", false}, {"", false}};
  App().account.UserPno = "12345678";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    for (const QString table : {"oksentence", "errsentence", "essay"}) Exec("DELETE FROM " + table);
    // An empty flag has the terminating zero as its first character, so no rows are added.
    if (*c.flag) AddSentenceRows("2020-01-01", c.flag);
    ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
    // An uploading case leaves the user number here, and the next case would read it as its own
    // result.
    App().account.SyncPno.clear();
    bar_ = FakeMainBar();
    prompts_ = ScriptedPrompts();
    uploads_ = 0;

    EXPECT_TRUE(NewClose()->CloseAppProcdure());

    EXPECT_EQ(uploads_, c.uploads ? 1 : 0);
    EXPECT_EQ(App().account.SyncPno, c.uploads ? "12345678" : "");
    // NeedSync turns to N only when the upload ran and reported back; otherwise the Y written
    // above is left alone.
    EXPECT_EQ(SetupKey("NeedSync"), c.uploads ? "N" : "Y");
    EXPECT_EQ(prompts_.progress, QStringList{"3002"});
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(bar_.calls, (QStringList{"PARK", "UNPARK", "FADE"}));
    EXPECT_EQ(bar_.disabledCount, 1);
  }
}

TEST_F(CloseProcedureTest, UploadThatNeverReportsBackCannotHoldTheQuit) {
  AddSentenceRows("2020-01-01", "N");
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
  // Replaces the callback from NewClose with one that counts but never sets UploadDone, so only
  // the 50 ms limit can end the wait.
  close_->SetUploadRun([this] { ++uploads_; });
  close_->SetUploadWaitLimitMs(50);

  EXPECT_TRUE(close_->CloseAppProcdure());

  EXPECT_EQ(uploads_, 1);
  EXPECT_EQ(SetupKey("NeedSync"), "Y");  // the rows are still to be sent
  EXPECT_EQ(bar_.calls, (QStringList{"PARK", "UNPARK", "FADE"}));
}

// The quit is one deadline on the clock: a pause of the program's own in the
// upload (held here by moving the quit's clock on) is spent from the same
// time as the wait for a server that never answers, and the fade-out starts
// with the end's reserve left, or at once when the pause took the upload's
// whole time.
TEST_F(CloseProcedureTest, OwnPauseAndHangingServerTogetherKeepTheQuitDeadline) {
  const SilentListener hanging;
  App().env.ServerUrlRoot = hanging.Root();
  App().account.UserPno = "12345678";
  struct Case {
    qint64 ownPauseMs;  // the program's own work before the first request
    bool requestSent;
  };
  // After a pause of 6000 ms there is still budget for a request; after 8000 ms the upload's share
  // is used up and none may be sent.
  const Case cases[] = {{6000, true}, {8000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownPauseMs);
    AddSentenceRows("2020-01-01", "N");
    // Written again for each case, since a finished upload sets it to N.
    ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "Y");
    QElapsedTimer real;
    real.start();
    qint64 movedOn = 0;
    CloseProcedure close(bar_);
    // Real time plus an offset: raising movedOn in the callback makes the quit see a long pause
    // without the test having to sleep through it.
    close.SetClock([&] { return real.elapsed() + movedOn; });
    std::optional<bool> sent;
    close.SetUploadRun([&] {
      movedOn += c.ownPauseMs;
      // Read after the clock has moved on. With no budget in force the fallback of 1 counts as
      // time left, so false can only come from a budget that is spent.
      sent = RequestBudget::Left().value_or(1) > 0;
      IsServerOnline();
      App().wait.UploadDone = true;
    });

    EXPECT_TRUE(close.CloseAppProcdure());

    // If the callback never ran, sent is still empty and equals neither true nor false, so the
    // check fails in both cases.
    EXPECT_EQ(sent, c.requestSent);
    ASSERT_TRUE(close.QuitDeadline().has_value());
    // Left at the fade-out (less a moment for the box and the bar).
    const qint64 reserve =
        std::min<qint64>(CloseProcedure::kEndReserveMs, CloseProcedure::kQuitLimitMs - c.ownPauseMs);
    // The smaller of the end's reserve and what the pause left of the whole limit is expected,
    // with 500 ms allowed for the steps in between.
    EXPECT_GE(close.QuitDeadline()->RemainingMs(), reserve - 500);
  }
}

TEST_F(CloseProcedureTest, SecondCloseWhileTheFirstWaitsIsIgnored) {
  AddSentenceRows("2020-01-01", "N");
  std::optional<bool> second;
  close_->SetUploadRun([this, &second] {
    // Called from inside the first close, which is still waiting for its upload; it must return
    // false at once and leave bar and prompts untouched.
    second = close_->CloseAppProcdure();
    // The first close still needs this to finish its wait normally.
    App().wait.UploadDone = true;
  });

  EXPECT_TRUE(close_->CloseAppProcdure());

  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(*second);
  EXPECT_EQ(bar_.calls, (QStringList{"PARK", "UNPARK", "FADE"}));
  EXPECT_EQ(prompts_.progress, QStringList{"3002"});
}

TEST_F(CloseProcedureTest, EngineTemporaryFilesAreDeleted) {
  // Names that begin with tmp are deleted in upper or lower case, with several dots, without an
  // extension, or as the bare word; chkresult.txt goes too.
  const QStringList gone = {"tmp123456.htm", "tmp.txt",  "tmpx.y.z", "TMP1.HTM",
                            "chkresult.txt", "tmpnodot", "TMPX",     "tmp"};
  // tmp as an extension or in the middle of a name does not count.
  const QStringList kept = {"registry.set", "result.tmp", "xtmp1.htm"};
  for (const QString& name : gone + kept) WriteFile(EngineFile(name), "x");

  EXPECT_TRUE(close_->CloseAppProcdure());

  for (const QString& name : gone) EXPECT_FALSE(FileExists(EngineFile(name))) << name.toStdString();
  for (const QString& name : kept) EXPECT_TRUE(FileExists(EngineFile(name))) << name.toStdString();
  // The fade-out is still the last call, after the files have been dealt with.
  EXPECT_EQ(bar_.calls.last(), "FADE");
}

}  // namespace
}  // namespace vm::test
