/*
 * Stores checked sentences with StoreCheckedSentence and then reads the user database back, so
 * that the rows themselves are judged and not just the return value. Result code "0" leads to a
 * row in oksentence; any other code leads to a row in errsentence and a count in mistakes. The day
 * is passed in, which keeps the expected rows the same on every run.
 */
#include <map>

#include "checking/SentenceRecords.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "tests/checking/CheckingFixture.h"

namespace vm::test {
namespace {

const QDate kDay(2014, 3, 2);

class SentenceRecordsTest : public CheckingTest {
 protected:
  // The table name is joined into the SQL as it stands, so pass literal names. The result is
  // returned by value and outlives the connection opened here.
  QueryResult Table(const QString& table) {
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    return db->Query("SELECT * FROM " + table);
  }
};

TEST_F(SentenceRecordsTest, CorrectSentenceIsOneNewOkRowWithItsApostrophesStored) {
  ASSERT_TRUE(StoreCheckedSentence({"0", "It's my book.", "ignored *x*", "VB001"}, kDay));
  const QueryResult rows = Table("oksentence");
  ASSERT_EQ(rows.rows.size(), 1u);
  // The first column is copied from the row because its value is not known beforehand; a later
  // check only asks that it is not empty. The typed apostrophe must come back as U+2019.
  const QVariantList expected = {rows.rows[0][0],
                                 "N",
                                 QString::fromUtf16(u"It\u2019s my book."),
                                 "2014-03-02",
                                 "N",
                                 "0",
                                 "0",
                                 "N"};
  EXPECT_EQ(rows.rows[0], expected);
  EXPECT_FALSE(rows.rows[0][0].toString().isEmpty());
  EXPECT_EQ(Rows("errsentence"), 0);
  EXPECT_EQ(Rows("mistakes"), 0);
}

TEST_F(SentenceRecordsTest, MistakeIsStoredUnderTheHeadOfItsCodeAndCounted) {
  struct Case {
    const char* resultCode;
    const char* codeText;
    const char* stored;
  };
  // A code text is cut at its first '#', loses a leading '!' and keeps at most six characters:
  // "!PU0012345" becomes "PU0012". An empty or blank text becomes "0".
  const Case cases[] = {
      {"1", "VB001#SP001#more", "VB001"},
      {"2", "!PU0012345", "PU0012"},
      {"1", "", "0"},
      {"1", "   ", "0"},
      {"7", "it's", "it\u2019s"},  // any code but "0" is a mistake
      {"1", "VB001", "VB001"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(
        StoreCheckedSentence({c.resultCode, "He go home.", "He *go* home.", c.codeText}, kDay));
  }
  EXPECT_EQ(Rows("errsentence"), 6);
  EXPECT_EQ(Rows("oksentence"), 0);
  EXPECT_EQ(Field("SELECT COUNT(DISTINCT id) FROM errsentence").toInt(), 6);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM errsentence WHERE sentence = 'He *go* home.' AND "
                  "sDate = '2014-03-02' AND upload = 'N' AND essayId = '0' AND "
                  "essaySId = '0' AND haveHtm = 'N'")
                .toInt(),
            6);
  // Six sentences give four counters: "VB001" comes from the first and last case, "0" from the two
  // blank ones.
  const std::map<QString, int> expected = {
      {"VB001", 2}, {"PU0012", 1}, {"0", 2}, {QString::fromUtf16(u"it\u2019s"), 1}};
  EXPECT_EQ(Rows("mistakes"), static_cast<int>(expected.size()));
  for (const auto& [code, times] : expected) {
    EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = ?", {code}).toInt(), times)
        << code.toStdString();
  }
}

TEST_F(SentenceRecordsTest, RecheckNoSaveStoresNothing) {
  App().handoff.RecheckNoSave = true;
  EXPECT_TRUE(StoreCheckedSentence({"0", "Fine.", "", "0"}, kDay));
  EXPECT_TRUE(StoreCheckedSentence({"1", "Bad.", "*Bad*.", "VB001"}, kDay));
  EXPECT_EQ(Rows("oksentence") + Rows("errsentence") + Rows("mistakes"), 0);
}

TEST_F(SentenceRecordsTest, FailedCountLeavesNeitherRowNorCount) {
  // The trigger lets the errsentence insert through and aborts the one into mistakes. Both tables
  // must still end empty, so the two writes stand or fall together.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON mistakes BEGIN SELECT RAISE(ABORT, 'full'); END");
  EXPECT_FALSE(StoreCheckedSentence({"1", "He go.", "He *go*.", "VB001"}, kDay));
  EXPECT_EQ(Rows("errsentence"), 0);
  EXPECT_EQ(Rows("mistakes"), 0);
}

}  // namespace
}  // namespace vm::test
