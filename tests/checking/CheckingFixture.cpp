/*
 * Runs a sentence check against a scratch database, a fake bar and scripted prompts, and reads
 * back what it stored. TypeAndEnter puts text in the bar and sends the key to the check entry,
 * which Entry builds on demand together with its timer. The database helpers open a connection of
 * their own for each call, using the path held in the shared application state.
 */
#include "tests/checking/CheckingFixture.h"

#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/SettingsFile.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {

void CheckingTest::SetUp() {
  ResetAppState();
  ResetRecordIdCounter();
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path()));
  SetPromptHost(&prompts_);
}

void CheckingTest::TearDown() {
  SetPromptHost(nullptr);
  // The entry was built on a reference to the timer, so it must be destroyed before it.
  entry_.reset();
  timer_.reset();
  ResetAppState();
}

SentenceCheck& CheckingTest::Entry(int tickMs) {
  // Dropped before timer_ is replaced, because that assignment destroys the timer the old entry
  // refers to.
  entry_.reset();
  timer_ = std::make_unique<EngineWaitTimer>(tickMs);
  entry_ = std::make_unique<SentenceCheck>(bar_, *timer_);
  return *entry_;
}

int16_t CheckingTest::TypeAndEnter(const QString& text) {
  if (!entry_) Entry();
  bar_.text = text;
  // 13 is the key code of Enter; 0 means no Shift, Ctrl or Alt.
  return entry_->txtInput_KeyDown(13, 0);
}

int CheckingTest::Rows(const QString& table) {
  return Field("SELECT COUNT(*) FROM " + table).toInt();
}

QVariant CheckingTest::Field(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  // If the database can't be opened the value is invalid, which Rows turns into 0.
  return db ? db->FirstField(sql, params) : QVariant();
}

void CheckingTest::Exec(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db && db->Exec(sql, params)) << sql.toStdString();
}

QString CheckingTest::ExchangeKey(const QString& key) const {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

QString CheckingTest::SetupKey(const QString& key) const {
  return ReadWriteSetFile(App().env.SetupFilePath, "R", key);
}

QString CheckingTest::EngineFile(const QString& name) const {
  return App().env.EngineFolder + name;
}

void CheckingTest::StartAfresh() {
  // Assigned in place, so an existing entry and the prompt host keep pointing at live objects.
  bar_ = FakeMainBar();
  prompts_ = ScriptedPrompts();
  for (const QString table : {"oksentence", "errsentence", "mistakes"}) Exec("DELETE FROM " + table);
}

void CheckingTest::ExpectNothingStored() {
  EXPECT_EQ(Rows("oksentence"), 0);
  EXPECT_EQ(Rows("errsentence"), 0);
  EXPECT_EQ(Rows("mistakes"), 0);
  EXPECT_FALSE(bar_.colour.has_value());
  EXPECT_EQ(SetupKey("NeedSync"), "");
}

}  // namespace vm::test
