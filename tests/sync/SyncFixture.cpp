/*
 * Sets up the learner, server and window that the synchronisation tests share, and gives them
 * helpers to fill and inspect both sides. SetUp points the global state at a scratch folder and a
 * local server, then builds a SyncRun whose main bar is just the record bar_. Run drives that
 * window once and checks what it leaves behind. The local database is looked up through App().env
 * at each call, so a test that swaps the environment works on another computer's data.
 */
#include "tests/sync/SyncFixture.h"

#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/ServerRequest.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {

void SyncPrompts::ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                                 const QString& captionKind) {
  // Copied when the box shows, because the wait state is shared and a later step may overwrite it.
  // It is stored before the hook runs, so the hook gets this box's own line.
  details << App().wait.MessageDetailText;
  ScriptedPrompts::ProgressMsgBox(id, icon, buttons, captionKind);
  if (onProgress) onProgress(details.last());
}

void SyncTest::SetUp() {
  ResetAppState();
  ResetRecordIdCounter();
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path(), {.engineFolder = false}));
  Environment& env = App().env;
  env.ProgramFolder = scratch_.path();
  env.ClientKey = kSyncKey;
  env.RequestConnectTimeoutMs = 2000;
  env.RequestTotalTimeoutMs = 5000;
  // With both numbers equal a run syncs the learner's own records; a test of an import changes
  // SyncPno afterwards.
  App().account.UserPno = kPno;
  App().account.SyncPno = kPno;
  App().account.eduBackground = "u1";

  SetPromptHost(&prompts_);
  StartServer();
  run_ = std::make_unique<SyncRun>();
  run_->SetCompletionDelayMs(10);
  // Parking hands back the present position and moves the bar to -20000; the second callback
  // restores what it is given. From 300 the run receives 300, and must return 300 for the check in
  // Run to hold.
  run_->SetMainBar({[this] {
                      ++bar_.parked;
                      const double left = bar_.left;
                      bar_.left = -20000;
                      return left;
                    },
                    [this](double left) { bar_.left = left; },
                    [this](bool enabled) {
                      bar_.enabled = enabled;
                      // Called after the field is set, so a hook sees the new state; it may even
                      // ask for a second run in the middle of the first.
                      if (bar_.onEnabled) bar_.onEnabled(enabled);
                    }});
}

void SyncTest::TearDown() {
  // The run goes first, as its callbacks point into this fixture. The server may be null here,
  // since TearDown also follows a SetUp that failed early.
  run_.reset();
  if (server_) server_->Stop();
  SetPromptHost(nullptr);
  ResetAppState();
}

void SyncTest::StartServer() {
  if (server_) server_->Stop();
  standin::ServerSettings settings;
  settings.clientKey = kSyncKey;
  server_ = std::make_unique<standin::LocalServer>(settings);
  ASSERT_TRUE(server_->Start(0));
  ASSERT_TRUE(server_->AddAccount(kPno, "secret-2024"));
  ASSERT_TRUE(server_->AddAccount(kOldPno, "secret-2023"));
  // Must follow Start, which settles the port that the root address contains.
  UseServer(server_->Root());
}

void SyncTest::UseServer(const QString& root) { App().env.ServerUrlRoot = root; }

VersionCheckSeams SyncTest::NewDatabaseUpdateSeams(QList<QStringList>& started) {
  VersionCheckSeams seams;
  seams.getServerVersion = [](const QString& type) {
    return type == "vlm" ? QString("1.9980.1") : QString("1.9903.201");
  };
  seams.uploadPendingRecords = [] { UploadPendingRecords(); };
  // Holds the caller's list by reference, so the list must outlive the seams. Each entry is the
  // program followed by its arguments.
  seams.startProgram = [&started](const QString& program, const QStringList& arguments) {
    started << (QStringList{program} + arguments);
    return std::optional<qint64>(4242);
  };
  return seams;
}

void SyncTest::Run(const QString& mode) {
  // Cleared so that a flag left by an earlier run cannot satisfy the check below.
  App().wait.UploadDone = false;
  run_->SyncProgress(mode);
  EXPECT_TRUE(App().wait.UploadDone);
  EXPECT_FALSE(prompts_.progressOpen);
  // 300 is the starting value in BarRecord; a bar still parked would stand at -20000.
  EXPECT_EQ(bar_.left, 300);
  EXPECT_TRUE(bar_.enabled);
}

void SyncTest::AddCorrect(const QString& sentence, const QString& upload, const QString& date) {
  // Values bind in column order, so the date goes before the upload flag, unlike in the argument
  // list.
  Exec(
      "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, 'N', ?, ?, ?, '0', '0', 'N')",
      {NewRecordId(), ToStoredText(sentence), date, upload});
}

void SyncTest::AddWrong(const QString& sentence, const QString& code, const QString& upload,
                        const QString& date) {
  Exec(
      "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, ?, ?, ?, ?, '0', '0', '1')",
      {NewRecordId(), ToStoredText(sentence), code, date, upload});
}

void SyncTest::AddEssay(const QString& essayId, const QString& upload, const QString& quiz,
                        const QString& date) {
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES (?, 'W1', ?, 'I go home.', 'I went home.', ?, 'N', ?)",
      {essayId, ToStoredText(quiz), upload, date});
}

QStringList SyncTest::AddCorrectSentences(int count, const QString& upload) {
  QStringList sentences;
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  // One connection and one transaction serve all the rows; the first insert that fails ends the
  // loop and fails the expectation.
  EXPECT_TRUE(db && db->Transaction([&] {
    for (int i = 1; i <= count; ++i) {
      sentences << QString("Sentence %1.").arg(i);
      if (!db->Exec("INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, "
                    "essaySId, haveHtm) VALUES (?, 'N', ?, '2014-03-02', ?, '0', '0', 'N')",
                    {NewRecordId(), sentences.last(), upload}))
        return false;
    }
    return true;
  }));
  return sentences;
}

int SyncTest::Rows(const QString& table, const QString& upload) {
  // The flag is pasted into the SQL, so it must not hold a quote. An empty one counts the whole
  // table.
  const QString where = upload.isEmpty() ? QString() : " WHERE upload = '" + upload + "'";
  return Column("SELECT COUNT(*) FROM " + table + where).value(0).toInt();
}

QStringList SyncTest::Column(const QString& sql) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  QStringList values;
  if (!db) return values;
  for (const QVariantList& row : db->Query(sql).rows) values << row.value(0).toString();
  return values;
}

void SyncTest::Exec(const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  // A failure leaves only this helper; the calling test carries on, marked as failed.
  ASSERT_TRUE(db && db->Exec(sql, params)) << sql.toStdString();
}

std::optional<QString> SyncTest::PostUploadForm(const QString& pno,
                                               const std::vector<FormRow>& rows) {
  FormFields fields{{"pno", pno}, {"frompno", pno}, {"grade", "u1"}};
  int n = 0;
  for (const FormRow& row : rows) {
    // Numbering starts at 1. An essay "E-old" as second row gives s2 "N", es2 "E-old" and ess2
    // "W1"; a sentence there would put its text in s2 and "0" in the other two.
    const QString number = QString::number(++n);
    const bool essay = row.err == "essay";
    fields << FormField{"k" + number, row.k} << FormField{"err" + number, row.err}
           << FormField{"s" + number, essay ? "N" : row.s} << FormField{"d" + number, "2014/3/2"}
           << FormField{"es" + number, essay ? row.s : "0"}
           << FormField{"ess" + number, essay ? "W1" : "0"} << FormField{"ht" + number, row.ht};
    // Without an id the field is left out altogether, not sent empty.
    if (!row.rid.isEmpty()) fields << FormField{"rid" + number, row.rid};
  }
  return SendServerRequest(server_->Root() + "p_update_err_rec.asp", fields, FormEncoding::Utf8);
}

QStringList SyncTest::ServerColumn(const QString& sql) {
  QStringList values;
  server_->WithDatabase([&](Database& db) {
    for (const QVariantList& row : db.Query(sql).rows) values << row.value(0).toString();
  });
  return values;
}

}  // namespace vm::test
