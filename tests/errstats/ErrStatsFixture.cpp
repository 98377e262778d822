#include "tests/errstats/ErrStatsFixture.h"

#include <memory>

#include "platform/Database.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {
namespace {

// The engine's empty error catalogue, from the program's schema.
void makeCatalogue(const QString& path) {
  std::unique_ptr<Database> db = Database::Open(path, true);
  ASSERT_TRUE(db);
  const std::optional<QByteArray> schema =
      ReadFileBytes(QStringLiteral(VELMORA_SCHEMA_DIR) + "/err4list.sql");
  ASSERT_TRUE(schema);
  ASSERT_TRUE(db->ExecScript(QString::fromUtf8(*schema)));
}

void exec(const QString& path, const QString& sql, const QVariantList& params) {
  std::unique_ptr<Database> db = Database::Open(path);
  ASSERT_TRUE(db && db->Exec(sql, params)) << sql.toStdString();
}

}  // namespace

void ErrStatsTest::SetUp() {
  ResetAppState();
  Environment& env = App().env;
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path(), {.setupFile = false, .engineFolder = false}));
  ASSERT_TRUE(EnsurePrivateFolder(JoinPath(env.BaseFolder, "Lexomir/data")));
  env.ErrTypeDbConnectString = JoinPath(env.BaseFolder, "Lexomir/data/err4list.mdb");
  makeCatalogue(env.ErrTypeDbConnectString);
  SetPromptHost(&prompts_);
}

void ErrStatsTest::TearDown() {
  SetPromptHost(nullptr);
  ResetAppState();
}

void ErrStatsTest::AddCategory(const QString& id, const QString& name) {
  exec(App().env.ErrTypeDbConnectString, "INSERT INTO errtype (errtype_id, errtype) VALUES (?, ?)",
       {id, name});
}

void ErrStatsTest::AddCode(const QString& code, const QVariant& outline) {
  exec(App().env.ErrTypeDbConnectString, "INSERT INTO errmain (errcode, outline) VALUES (?, ?)",
       {code, outline});
}

void ErrStatsTest::AddSentence(const QString& code, const QString& sentence,
                               const QString& upload) {
  exec(App().env.UserDbConnectString,
       "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
       "VALUES (?, ?, ?, '2024-05-01', ?, '0', '', 'N')",
       {QString::number(qHash(sentence)), sentence, code, upload});
}

}  // namespace vm::test
