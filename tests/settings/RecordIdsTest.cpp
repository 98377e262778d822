#include <gtest/gtest.h>

#include <QSet>

#include "platform/Database.h"
#include "startup/RecordIds.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

class RecordIdsTest : public ::testing::Test {
 protected:
  QDateTime clock{QDate(2014, 3, 2), QTime(10, 0, 5, 900)};

  void SetUp() override {
    ResetRecordIdCounter();
    SetRecordClock([this] { return clock; });
  }
  void TearDown() override {
    SetRecordClock(nullptr);
    ResetRecordIdCounter();
  }
};

TEST_F(RecordIdsTest, IdsOfOneSecondShareTheSecondsAndCountFromOne) {
  EXPECT_EQ(NewRecordId(), "25768080500001");
  EXPECT_EQ(NewRecordId(), "25768080500002");
  EXPECT_EQ(NewRecordId(), "25768080500003");
  clock = clock.addSecs(1);
  EXPECT_EQ(NewRecordId(), "25768080600004");  // the counter does not restart

  ResetRecordIdCounter();
  clock = QDateTime(QDate(2005, 12, 31), QTime(23, 59, 0));
  EXPECT_EQ(NewRecordId(), "-6000001");
}

TEST_F(RecordIdsTest, CounterWrapsAfter12799WithoutRepeatingAnId) {
  QSet<QString> seen;
  QString id;
  for (int i = 0; i < 12799; ++i) seen.insert(NewRecordId());
  EXPECT_EQ(seen.size(), 12799);
  id = NewRecordId();
  EXPECT_EQ(id, "25768080600001");  // wrapped inside one second: the next second
  seen.insert(id);
  clock = clock.addSecs(-30);  // a clock turned back brings no id back
  for (int i = 0; i < 13000; ++i) seen.insert(NewRecordId());
  EXPECT_EQ(seen.size(), 12799 + 1 + 13000);
}

TEST_F(RecordIdsTest, DatesAndTitlesAreWrittenInTheRecordForms) {
  const QDate date(2014, 3, 2);
  EXPECT_EQ(FormatDate(date, "/"), "2014/3/2");
  EXPECT_EQ(FormatDate(QDate(2014, 12, 25), ""), "20141225");
  EXPECT_EQ(FormatDatePadded(date, ""), "20140302");
  EXPECT_EQ(FormatDatePadded(date, "-"), "2014-03-02");
  EXPECT_EQ(GetEssayTitle(""), QString::fromUtf8("20140302我的短文"));
  EXPECT_EQ(GetEssayTitle(" My trip "), " My trip ");
}

TEST(RecordHelpersTest, ErrCodeHeadAndMinorVersionDigit) {
  const struct {
    const char* item;
    const char* head;
  } heads[] = {{"!AB123#x", "AB123"}, {"  ABCDEFGH  ", "ABCDEF"}, {"#AB12", ""},
               {"A!B!C", "ABC"},      {" xy #z#w", "xy"},         {"", ""}};
  for (const auto& c : heads) EXPECT_EQ(GetErrCodeHead(c.item), c.head) << c.item;

  const struct {
    const char* version;
    const char* digit;
  } versions[] = {{"3.18.5", "1"}, {"3.9.2", "9"}, {"3.95.0", "9"},
                  {"2.81", "8"},   {"3", ""},      {"3..1", ""}};
  for (const auto& c : versions) EXPECT_EQ(GetMinorVersionDigit(c.version), c.digit) << c.version;
}

TEST(RecordHelpersTest, FirstFieldCountsRowsOrFailsInvalid) {
  test::ScratchFolder scratch;
  const QString path = scratch.file("count.db");
  {
    auto db = Database::Open(path, true);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("create table t (a text)"));
    for (const char* a : {"x", "x", "y"}) ASSERT_TRUE(db->Exec("insert into t values (?)", {a}));
  }
  EXPECT_EQ(GetFirstField("select count(*) from t where a = ?", path, {"x"}).toInt(), 2);
  EXPECT_FALSE(GetFirstField("select count(*) from missing", path).isValid());
  EXPECT_FALSE(GetFirstField("select 1", scratch.file("absent.db")).isValid());
}

}  // namespace
}  // namespace vm
