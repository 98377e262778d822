/*
 * Prepares a learner's scratch database and a local server before each test and takes the
 * application's links to them away afterwards. SetUp points the global application state at both,
 * and the helpers find the learner database through that state, so they work only after SetUp.
 * Store and Field open a connection of their own for each call, while Assign writes to the
 * server's database instead.
 */
#include "tests/essaytopics/TopicsFixture.h"

#include "platform/Database.h"
#include "standins/server/AssignmentPages.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/SettingsFile.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {

void TopicsTest::SetUp() {
  ResetAppState();
  ResetRecordIdCounter();
  Environment& env = App().env;
  env.EditionCode = "VLQ";
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path(), {.engineFolder = false}));
  SetPromptHost(&prompts_);

  // Server and client get the same key.
  standin::ServerSettings settings;
  settings.clientKey = kTopicsKey;
  server_ = std::make_unique<standin::LocalServer>(settings);
  // Port 0 leaves the choice of port to the system, so the root address can be read only after the
  // start.
  ASSERT_TRUE(server_->Start(0));
  ASSERT_TRUE(server_->AddCampusLogin(kLearner));
  env.ClientKey = kTopicsKey;
  env.ServerUrlRoot = server_->Root();
  App().account.UserPno = kLearner;
  App().account.SyncPno = kLearner;
  // The database in place is the campus learner's own.
  ReadWriteSetFile(env.SetupFilePath, "W", "DbOwner", kLearner);
}

void TopicsTest::TearDown() {
  server_->Stop();
  // The prompt host points at a member of this fixture and must be withdrawn before that member is
  // destroyed.
  SetPromptHost(nullptr);
  ResetAppState();
}

void TopicsTest::Store(const StoredEssay& essay) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db);
  const QString day = ToStoredDate(essay.day);
  ASSERT_TRUE(db->Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {essay.essayId, essay.workId, ToStoredText(essay.quiz), ToStoredText(essay.text),
       ToStoredText(essay.text), essay.upload, essay.finalSet, day}));
  // The correct sentence takes place 1, so the wrong ones count from 2: with wrongSentences at 2
  // they get places 2 and 3.
  ASSERT_TRUE(db->Exec(
      "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, 'N', 'I like summer.', ?, ?, ?, '1', 'N')",
      {NewRecordId(), day, essay.upload, essay.essayId}));
  for (int i = 0; i < essay.wrongSentences; ++i) {
    ASSERT_TRUE(db->Exec(
        "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, "
        "haveHtm) VALUES (?, 'i *like* it', 'E001', ?, ?, ?, ?, 'N')",
        {NewRecordId(), day, essay.upload, essay.essayId, QString::number(i + 2)}));
  }
}

// Gives an empty QVariant when the database cannot be opened, which toInt turns into 0.
QVariant TopicsTest::Field(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  return db ? db->FirstField(sql, params) : QVariant();
}

QString TopicsTest::SetupKey(const QString& key) const {
  return ReadWriteSetFile(App().env.SetupFilePath, "R", key);
}

void TopicsTest::Assign(const QString& workId, const QString& title) {
  // The result is carried out of the lambda because an ASSERT inside it would leave only the
  // lambda, not this method.
  bool added = false;
  server_->WithDatabase([&](Database& db) {
    added = standin::AddEssayAssignment(
        db, {workId, kLearner, title, "2030/6/30", "Write about it.", ""});
  });
  ASSERT_TRUE(added);
}

}  // namespace vm::test
