/*
 * Runs the lexomir2 program as a process of its own and examines what it leaves in its folder. The
 * command line carries just a comma and a check code; the sentence goes in and the answers come
 * back through keys of the exchange file registry.set. A test therefore writes the sentence first,
 * then calls Run, and reads the keys afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "checking/EngineCheckCode.h"
#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/EngineSettings.h"
#include "startup/SettingsFile.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

// The engine folder of a test: a copy of lexomir2 beside a freshly reset
// exchange file holding the sentence to check.
class Lexomir2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch.file("Lexomir");
    ASSERT_TRUE(QDir().mkpath(folder));
    program = JoinPath(folder, "lexomir2");
    ASSERT_TRUE(QFile::copy(LEXOMIR2_PROGRAM, program));
    exchange = JoinPath(folder, "registry.set");
    ResetAppState();
    // Must be set before RewriteEngineSettings, which is given no path and has to find the
    // exchange file through the shared state.
    App().env.EngineFolder = folder + "/";
    RewriteEngineSettings("RESET");
  }

  // Returns -1 when the program does not start, crashes or takes longer than 60 seconds, so none
  // of these can be mistaken for the exit codes 0 and 2 the tests expect.
  int Run(const QStringList& args) {
    QProcess engine;
    engine.start(program, args);
    if (!engine.waitForFinished(60000)) return -1;
    return engine.exitStatus() == QProcess::NormalExit ? engine.exitCode() : -1;
  }

  QString Key(const QString& key) { return ReadWriteSetFile(exchange, "R", key); }

  test::ScratchFolder scratch;
  QString folder, program, exchange;
};

TEST_F(Lexomir2Test, WritesTheResultKeysAndPageOfAWrongSentence) {
  ReadWriteSetFile(exchange, "W", "sentence", "He go to school every day.");
  // Kept in a variable because the program also builds the page's name from it: tmp, the code,
  // then .htm.
  const QString code = MakeEngineCheckCode();
  ASSERT_EQ(Run({"," + code}), 0);

  EXPECT_EQ(Key("findMistake"), "1");
  EXPECT_EQ(Key("errcode"), "VB001");
  EXPECT_EQ(Key("sentence"), "He *go* to school every day.");
  EXPECT_EQ(Key("col_suggestion"), "0");
  const QString page = Key("htm4chk");
  EXPECT_EQ(page, JoinPath(folder, "tmp" + code + ".htm"));
  const std::optional<QByteArray> bytes = ReadFileBytes(page);
  ASSERT_TRUE(bytes.has_value());
  // The file is Big5 and begins with a line break of two bytes, which is skipped before decoding.
  EXPECT_TRUE(FromCp950(bytes->mid(2)).contains(QString::fromUtf8("第三人稱單數")));
  // The keys the engine does not answer keep their reset values.
  EXPECT_EQ(Key("qcode"), "0");
  EXPECT_TRUE(ReadFileBytes(exchange)->startsWith(ToCp950(kEngineSettingsHeader) + "\r\n"));
}

TEST_F(Lexomir2Test, GivesCollocationsForACorrectSentence) {
  ReadWriteSetFile(exchange, "W", "sentence", "It was a difficult decision.");
  ASSERT_EQ(Run({"," + MakeEngineCheckCode()}), 0);
  EXPECT_EQ(Key("findMistake"), "0");
  EXPECT_EQ(Key("errcode"), "0");
  EXPECT_EQ(Key("sentence"), "It was a difficult decision.");
  // Splitting first makes the test compare whole items; a search in the joined text would also
  // accept a longer label.
  const QStringList items = Key("col_suggestion").split(',');
  EXPECT_TRUE(items.contains(QString::fromUtf8("decision 名詞 + 動詞")));
  EXPECT_TRUE(items.contains(QString::fromUtf8("difficult 形容詞 + 副詞")));
  EXPECT_TRUE(FileExists(Key("htm4chk")));
}

TEST_F(Lexomir2Test, RefusesACallWithoutAValidCheckCode) {
  ReadWriteSetFile(exchange, "W", "sentence", "He go home.");
  const QByteArray before = *ReadFileBytes(exchange);
  QString wrong = MakeEngineCheckCode();
  // Adding 5 modulo 10 never gives the same digit back: 3 becomes 8 and 8 becomes 3.
  wrong[4] = QChar('0' + (wrong[4].digitValue() + 5) % 10);
  // In turn: no argument, an altered code, one digit too few, letters in place of digits, and an
  // altered code with a second argument.
  const QStringList calls[] = {{}, {"," + wrong}, {",12345"}, {",abcdef"}, {"," + wrong, "x"}};
  for (const QStringList& args : calls) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(*ReadFileBytes(exchange), before) << "the exchange file is left as it was";
  }
  // A refused call must stop before any page is written, not just leave the exchange file alone.
  EXPECT_TRUE(QDir(folder).entryList({"tmp*"}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace vm
