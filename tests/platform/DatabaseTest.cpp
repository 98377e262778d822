#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/Database.h"

namespace vm {

class DatabaseTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<Database> db = Database::Open(dir.filePath("t.db"), true);
};

TEST_F(DatabaseTest, BoundValuesCannotChangeTheStatement) {
  ASSERT_TRUE(db->Exec("create table t (k TEXT COLLATE NOCASE, v TEXT)"));
  const QString hostile = "x'); drop table t; --";
  ASSERT_TRUE(db->Exec("insert into t values (?, ?)", {hostile, "1"}));
  EXPECT_EQ(db->FirstField("select count(*) from t where k = ?", {hostile}).toInt(), 1);
  EXPECT_EQ(db->FirstField("select v from t where k = ?", {hostile.toUpper()}).toString(), "1");
}

TEST_F(DatabaseTest, FailedTransactionLeavesNothing) {
  ASSERT_TRUE(db->Exec("create table t (k TEXT)"));
  bool ok = db->Transaction([&] {
    return db->Exec("insert into t values (?)", {"a"}) && db->Exec("insert into nosuch values (1)");
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(db->FirstField("select count(*) from t").toInt(), 0);
  EXPECT_TRUE(db->Transaction([&] { return db->Exec("insert into t values (?)", {"b"}); }));
  EXPECT_EQ(db->FirstField("select count(*) from t").toInt(), 1);
}

TEST_F(DatabaseTest, OpenWithoutCreateRefusesMissingFile) {
  EXPECT_EQ(Database::Open(dir.filePath("missing.db")), nullptr);
}

TEST(StoredValues, ApostropheAndDateConventions) {
  EXPECT_EQ(ToStoredText("I'm"), QString("I") + QChar(0x2019) + "m");
  EXPECT_EQ(FromStoredText(ToStoredText("don't")), "don't");
  EXPECT_EQ(ToStoredDate(QDate(2026, 3, 7)), "2026-03-07");
  EXPECT_EQ(FromStoredDate("2026-03-07"), QDate(2026, 3, 7));
}

}  // namespace vm
