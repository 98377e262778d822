#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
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

TEST_F(DatabaseTest, CreateFromSchemaRunsTheFileAndReportsEveryFailure) {
  QFile good(dir.filePath("good.sql")), bad(dir.filePath("bad.sql"));
  ASSERT_TRUE(good.open(QIODevice::WriteOnly) && bad.open(QIODevice::WriteOnly));
  good.write("CREATE TABLE a (k TEXT); CREATE TABLE b (v TEXT);");
  bad.write("CREATE TABLE a (k TEXT); CREATE TABLE;");
  good.close();
  bad.close();

  ASSERT_TRUE(CreateDatabaseFromSchema(dir.filePath("made.db"), good.fileName()));
  EXPECT_EQ(Database::Open(dir.filePath("made.db"))
                ->FirstField("SELECT count(*) FROM sqlite_master WHERE type = 'table'")
                .toInt(),
            2);
  EXPECT_FALSE(CreateDatabaseFromSchema(dir.filePath("broken.db"), bad.fileName()));
  EXPECT_FALSE(CreateDatabaseFromSchema(dir.filePath("none.db"), dir.filePath("missing.sql")));
  EXPECT_FALSE(CreateDatabaseFromSchema(dir.filePath("no/such/folder/x.db"), good.fileName()));
}

// Statements are compiled once and kept; a kept one must still see a
// changed table, answer new values, and give way when many forms are used.
TEST_F(DatabaseTest, KeptStatementsFollowTheSchemaAndHoldNoValuesOrLocks) {
  ASSERT_TRUE(db->Exec("create table t (k TEXT)"));
  const QString insert = "insert into t values (?)";
  ASSERT_TRUE(db->Exec(insert, {"a"}));
  ASSERT_TRUE(db->Exec("alter table t add column v TEXT"));
  // The kept insert is compiled again for the table's two columns now.
  EXPECT_FALSE(db->Exec(insert, {"b"}));
  ASSERT_TRUE(db->Exec("insert into t values (?, ?)", {"b", "1"}));
  EXPECT_EQ(db->FirstField("select count(*) from t where v is null").toInt(), 1);
  // A failed statement is not kept: it fails again the same way.
  EXPECT_FALSE(db->Exec("select * from nosuch"));
  EXPECT_FALSE(db->Exec("select * from nosuch"));
  // A read left behind holds no lock: another connection can write.
  EXPECT_EQ(db->Query("select k from t").rows.size(), 2u);
  const std::unique_ptr<Database> other = Database::Open(db->Path());
  EXPECT_TRUE(other->Exec("insert into t values ('c', '2')"));
  // More forms than are kept.
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(db->FirstField("select count(*) + " + QString::number(i) + " from t").toInt(), 3 + i);
  EXPECT_EQ(db->FirstField("select count(*) from t where k = ?", {"c"}).toInt(), 1);
}

TEST(StoredValues, ApostropheAndDateConventions) {
  EXPECT_EQ(ToStoredText("I'm"), QString("I") + QChar(0x2019) + "m");
  EXPECT_EQ(FromStoredText(ToStoredText("don't")), "don't");
  EXPECT_EQ(ToStoredDate(QDate(2026, 3, 7)), "2026-03-07");
  EXPECT_EQ(FromStoredDate("2026-03-07"), QDate(2026, 3, 7));
  // A stored value may carry a time after the date.
  EXPECT_EQ(FromStoredDate("2026-03-07 00:00:00"), QDate(2026, 3, 7));
  EXPECT_FALSE(FromStoredDate("2026-3-7").isValid());
}

// A database file planted as a link is never opened: the rows would land in
// whatever file the link names.
TEST_F(DatabaseTest, LinkedDatabaseIsRefused) {
  ASSERT_TRUE(db->Exec("create table t (k TEXT)"));
  const QString link = dir.filePath("Velmora.mdb");
  ASSERT_TRUE(QFile::link(dir.filePath("t.db"), link));
  EXPECT_EQ(Database::Open(link), nullptr);
  EXPECT_EQ(Database::Open(link, true), nullptr);
  ASSERT_TRUE(QFile::link(dir.filePath("missing.db"), dir.filePath("dangling.mdb")));
  EXPECT_EQ(Database::Open(dir.filePath("dangling.mdb"), true), nullptr);
  EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
}

// A database file with a second name (a hard link another user can keep in
// their own folder) is never opened: they would read every row written to
// it. Nor is one beside which a journal stands that is not the user's own
// plain file, since it would be played back into the database.
TEST_F(DatabaseTest, DatabaseWithASecondNameOrAStrangeJournalIsRefused) {
  ASSERT_TRUE(db->Exec("create table t (k TEXT)"));
  const QString path = dir.filePath("t.db");
  ASSERT_TRUE(Database::Open(path));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(dir.filePath("elsewhere.db")).constData()),
            0);
  EXPECT_EQ(Database::Open(path), nullptr);
  ASSERT_TRUE(QFile::remove(dir.filePath("elsewhere.db")));
  EXPECT_TRUE(Database::Open(path));
  ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path + "-journal"));
  EXPECT_EQ(Database::Open(path), nullptr);
}

}  // namespace vm
