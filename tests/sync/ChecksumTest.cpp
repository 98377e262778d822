#include "account/ChecksumCompare.h"
#include "account/SyncChecksum.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/Md5.h"
#include "tests/sync/SyncFixture.h"

namespace vm::test {
namespace {

class ChecksumTest : public SyncTest {
 protected:
  std::unique_ptr<Database> OpenDb() { return Database::Open(App().env.UserDbConnectString); }
};

TEST_F(ChecksumTest, LocalChecksumTakesTheGreatestIdsWithoutBlanksAndApostrophes) {
  auto db = OpenDb();
  ASSERT_TRUE(db);
  EXPECT_EQ(LocalSyncChecksum(*db), "d41d8cd98f00b204e9800998ecf8427e");  // MD5 of ""

  Exec("INSERT INTO essay (essayId, upload) VALUES ('10', 'Y'), ('9', 'N')");
  Exec("INSERT INTO oksentence (sid, sentence, upload) VALUES (?, ?, 'D'), ('100', 'Older.', 'Y')",
       {"200", QString::fromUtf8(" It\u2019s  fine . ")});
  // Ids compare as text: "5" comes after "40".
  Exec(
      "INSERT INTO errsentence (id, sentence, upload) VALUES ('5', 'I *has*.', 'Y'), "
      "('40', 'Newest *one*.', 'N')");
  EXPECT_EQ(LocalSyncChecksum(*db), MD5("9Itsfine.I*has*."));
  EXPECT_EQ(SyncChecksum(" 9 ", QString::fromUtf8("It\u2019s fine."), "I *has*."),
            MD5("9Itsfine.I*has*."));
}

TEST_F(ChecksumTest, ServerAnswersWhetherTheAccountsCopyIsTheSame) {
  AddCorrect("First one.", "N");
  AddWrong("Second *one*.", "E001", "N");
  AddEssay("E1", "N");
  Run("UPLOAD");
  auto db = OpenDb();
  ASSERT_TRUE(db);

  EXPECT_EQ(CompareSyncChecksum(*db), ChecksumAnswer::Same);
  const standin::FormRequest asked = *server_->LastReceived("p_sync_checksum.asp");
  const std::vector<standin::FormField> fields{
      {"key", kSyncKey}, {"regid", kPno}, {"checksum", *LocalSyncChecksum(*db)}};
  EXPECT_EQ(asked.fields, fields);

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
    ChecksumAnswer answer;
  };
  const Case differences[] = {
      {"a newer local row", [this] { AddCorrect("Not on the server.", "Y"); },
       [this] { Exec("DELETE FROM oksentence WHERE sentence = 'Not on the server.'"); },
       ChecksumAnswer::Different},
      {"an unknown account", [] { App().account.UserPno = "99999999"; },
       [] { App().account.UserPno = kPno; }, ChecksumAnswer::Different},
      {"the server down", [this] { server_->Stop(); }, [] {}, ChecksumAnswer::NoAnswer},
  };
  for (const Case& c : differences) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(CompareSyncChecksum(*db), c.answer);
    c.undo();
  }
}

}  // namespace
}  // namespace vm::test
