#include "tests/records/RecordsFixture.h"

#include <QRegularExpression>
#include <memory>

#include "platform/Database.h"
#include "startup/AppState.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {
namespace {

QString unescapePage(QString text) {
  text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
  return text.replace("&amp;", "&");
}

}  // namespace

void RecordsTest::SetUp() {
  ResetAppState();
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path(), {.setupFile = false, .engineFolder = false}));
  SetPromptHost(&prompts_);
}

void RecordsTest::TearDown() {
  SetPromptHost(nullptr);
  ResetAppState();
}

void RecordsTest::AddCorrect(const QString& sid, const QString& sentence, const QDate& day,
                             const QString& upload, const QString& essayId) {
  Exec(
      "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, 'N', ?, ?, ?, ?, '0', 'N')",
      {sid, ToStoredText(sentence), day, upload, essayId});
}

void RecordsTest::AddWrong(const QString& id, const QString& sentence, const QDate& day,
                           const QString& upload, const QString& essayId) {
  Exec(
      "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, ?, 'E01', ?, ?, ?, '0', 'N')",
      {id, ToStoredText(sentence), day, upload, essayId});
}

// Day 1: two correct single sentences (the second with an apostrophe), one
//   wrong, one correct essay sentence, one correct sentence marked deleted.
// Day 2: essay sentences only (one correct, one wrong).
// Day 3: one correct single sentence already on the server, two wrong ones.
void RecordsTest::AddStandardRows() {
  AddCorrect("101", "I am here.", kDay1);
  AddCorrect("102", "It's mine.", kDay1, "Y");
  AddWrong("201", "He *go* home.", kDay1);
  AddCorrect("103", "An essay line.", kDay1, "N", "E1");
  AddCorrect("104", "Deleted one.", kDay1, "D");
  AddCorrect("105", "Essay day.", kDay2, "N", "E2");
  AddWrong("202", "Essay *erro*.", kDay2, "N", "E2");
  AddCorrect("106", "Newest day.", kDay3, "Y");
  AddWrong("203", "*i* am.", kDay3);
  AddWrong("204", "a *apple*.", kDay3, "N", "");
}

QVariant RecordsTest::Field(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  return db ? db->FirstField(sql, params) : QVariant();
}

void RecordsTest::InOneTransaction(const std::function<void()>& add) {
  batch_ = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(batch_);
  EXPECT_TRUE(batch_->Transaction([&] {
    add();
    return !::testing::Test::HasFailure();
  }));
  batch_.reset();
}

void RecordsTest::Exec(const QString& sql, const QVariantList& params) {
  if (batch_) {
    ASSERT_TRUE(batch_->Exec(sql, params)) << sql.toStdString();
    return;
  }
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  ASSERT_TRUE(db && db->Exec(sql, params)) << sql.toStdString();
}

QString RecordsTest::Flags(const QString& table) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  QString flags;
  for (const QVariantList& row : db->Query("SELECT upload FROM " + table + " ORDER BY rowid").rows)
    flags += row.value(0).toString();
  return flags;
}

ReadBackPage::ReadBackPage(const QString& html) {
  static const QRegularExpression box(
      "<input type='checkbox' name='chk(\\d+)' id='chk\\d+' value='([^']*)'>");
  static const QRegularExpression field(
      "<input type='HIDDEN' name='rec(\\d+)' id='rec\\d+' value=\"([^\"]*)\">");
  for (auto it = box.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    boxes.insert(m.captured(1).toInt(), unescapePage(m.captured(2)));
  }
  for (auto it = field.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    fields.insert(m.captured(1).toInt(), unescapePage(m.captured(2)));
  }
}

}  // namespace vm::test
