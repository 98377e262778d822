#include <QDir>
#include <QFile>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "standins/engine/ResultPage.h"
#include "standins/engine/SentenceChecker.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/MessageTable.h"
#include "tests/checking/CheckingFixture.h"
#include "tests/checking/EngineScripts.h"
#include "tests/support/FullDisk.h"

namespace vm::test {
namespace {

// A short tick, so that a wait that runs out ends quickly.
constexpr int kShortTickMs = 10;

class LocalEngineClientTest : public CheckingTest {
 protected:
  void SetUp() override {
    CheckingTest::SetUp();
    App().env.UseWebEngine = false;
  }
  void TearDown() override {
    EndTestEngines();
    CheckingTest::TearDown();
  }

  SentenceCheck& LocalEntry(int tickMs = 1000) {
    SentenceCheck& entry = Entry(tickMs);
    entry.LocalClient().SetEngineProgram(kTestEngine);
    return entry;
  }

  void Check(const QString& sentence, int tickMs = 1000) {
    bar_.text = sentence;
    LocalEntry(tickMs).PassStringToEngine();
  }

  QStringList EnginePages() const {
    return QDir(App().env.EngineFolder).entryList({"tmp*"}, QDir::Files);
  }

  QString Outside() const { return scratch_.file("outside.htm"); }

  // The real engine, and the local server as the decode page's server.
  bool UseDecodeServerAndRealEngine() {
    standin::ServerSettings settings;
    settings.clientKey = "c1key";
    decodeServer_ = std::make_unique<standin::LocalServer>(settings);
    if (!decodeServer_->Start(0)) return false;
    App().env.ServerUrlRoot = decodeServer_->Root();
    App().env.ClientKey = "c1key";
    return InstallRealEngine();
  }

  std::unique_ptr<standin::LocalServer> decodeServer_;
};

TEST_F(LocalEngineClientTest, EachResultCodeIsStoredColouredAndShownThroughTheDecodePage) {
  ASSERT_TRUE(UseDecodeServerAndRealEngine());
  const standin::LocalServer& server = *decodeServer_;

  struct Case {
    const char* sentence;
    const char* word;
    const char* table;
    const char* marked;  // errors and warnings
    const char* code;
    quint32 colour;
  };
  const Case cases[] = {
      {"It was an important decision.", "PASS", "oksentence", nullptr, "0", kCorrectColour},
      {"He go to school every day.", "ERRS", "errsentence", "He *go* to school every day.", "VB001",
       kMistakeColour},
      {"I like apples", "WARN", "errsentence", "I like *apples*", "PU001", kMistakeColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    StartAfresh();
    LocalEntry();
    // The page is asked for only once the row is stored: a decode page that
    // never loads cannot hold the learner's row.
    int rowsWhenPosted = -1;
    QString wordWhenPosted;
    bar_.onPost = [&] {
      rowsWhenPosted = Rows(c.table);
      wordWhenPosted = App().handoff.EngineResult;
    };
    EXPECT_EQ(TypeAndEnter(c.sentence), 0);

    EXPECT_EQ(App().handoff.EngineResult, c.word);
    EXPECT_EQ(bar_.colour, c.colour);
    EXPECT_TRUE(bar_.enabled);
    EXPECT_EQ(bar_.disabledCount, 1);
    EXPECT_EQ(bar_.hiddenFocus, 1);
    EXPECT_TRUE(prompts_.shown.isEmpty());
    EXPECT_EQ(prompts_.progress, QStringList{"3000"});
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(SetupKey("NeedSync"), "Y");
    EXPECT_EQ(Rows(c.table), 1);
    EXPECT_EQ(Rows("oksentence") + Rows("errsentence"), 1);
    if (c.marked) {
      EXPECT_EQ(Field("SELECT sentence FROM errsentence").toString(), c.marked);
      EXPECT_EQ(Field("SELECT errcode FROM errsentence").toString(), c.code);
      EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = ?", {c.code}).toInt(), 1);
      EXPECT_TRUE(bar_.suggest.isEmpty());
      // The feedback form finds the engine's sentence and code there.
      EXPECT_EQ(ExchangeKey("sentence"), c.marked);
    } else {
      EXPECT_EQ(Field("SELECT sentence FROM oksentence").toString(), c.sentence);
      ASSERT_EQ(bar_.suggest.size(), 2);
      EXPECT_EQ(bar_.suggest[0], "SHOW");
      EXPECT_TRUE(bar_.suggest[1].startsWith("COL file?:"));
      EXPECT_TRUE(bar_.suggest[1].contains(QString::fromUtf8("decision 名詞 + 動詞")));
    }
    EXPECT_EQ(ExchangeKey("errcode").section('#', 0, 0), c.code);
    EXPECT_TRUE(EnginePages().isEmpty()) << EnginePages().join(",").toStdString();

    // The page posted to the decode page comes back as the engine wrote it.
    ASSERT_EQ(bar_.posted.size(), 1);
    EXPECT_EQ(rowsWhenPosted, 1);
    EXPECT_EQ(wordWhenPosted, c.word);
    EXPECT_EQ(bar_.posted[0].url, server.Root() + "p_decode.asp");
    const HttpReply decoded = HttpClient::Post(bar_.posted[0].url, bar_.posted[0].body);
    EXPECT_EQ(decoded.status, 200);
    const QByteArray written = engine::ResultPageFileBytes(engine::CheckSentence(c.sentence));
    EXPECT_EQ(decoded.body, written.mid(2));
    EXPECT_TRUE(FromCp950(decoded.body).contains(QString::fromUtf8("句")));
  }
}

// A sentence whose row cannot be stored: its page still goes to the decode
// page, and the learner is told at once (message 13002).
TEST_F(LocalEngineClientTest, FailedStoreStillShowsThePageAndSaysSo) {
  ASSERT_TRUE(UseDecodeServerAndRealEngine());
  const standin::LocalServer& server = *decodeServer_;
  StartAfresh();
  LocalEntry();
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON errsentence BEGIN SELECT RAISE(ABORT, 'full'); END");

  EXPECT_EQ(TypeAndEnter("He go to school every day."), 0);

  EXPECT_EQ(App().handoff.EngineResult, "ERRS");
  EXPECT_EQ(Rows("errsentence"), 0);
  EXPECT_EQ(bar_.posted.size(), 1u);
  EXPECT_EQ(bar_.colour, kMistakeColour);
  EXPECT_TRUE(bar_.enabled);
  EXPECT_EQ(prompts_.shown, QStringList{"13002"});
  Exec("DROP TRIGGER refuse");
}

// On a full disk the exchange file cannot be written: the learner is told so
// at once, and no engine is started that could only run out of time.
TEST_F(LocalEngineClientTest, FullDiskIsSaidAtOnceWithoutStartingTheEngine) {
  StartAfresh();
  ASSERT_TRUE(InstallScriptEngine("touch started\n"));
  App().handoff.EngineResult = "before";
  {
    FullDisk full;
    Check("Fine.", kShortTickMs);
  }

  EXPECT_EQ(prompts_.shown, QStringList{"13012"});
  EXPECT_EQ(App().handoff.EngineResult, "STOP");
  EXPECT_FALSE(QFile::exists(EngineFile("started")));
  EXPECT_TRUE(bar_.enabled);
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_TRUE(bar_.posted.isEmpty());
  ExpectNothingStored();
  EXPECT_EQ(MessageText("13012"),
            QString::fromUtf8("磁碟空間不足，無法寫入解析引擎的交換檔，這個句子沒有分析。\r\n"
                              "請釋出磁碟空間後再試一次。"));
}

TEST_F(LocalEngineClientTest, EngineThatGivesNoUsableResultEndsByTheStopPath) {
  struct Case {
    const char* name;
    std::function<void()> install;
    bool starts;
  };
  const QString outside = Outside();
  const Case cases[] = {
      {"program missing", [] {}, false},
      {"engine folder writable by the group",
       [] {
         ASSERT_TRUE(InstallScriptEngine("touch started\n"));
         QFile::setPermissions(App().env.EngineFolder, QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::WriteGroup);
       },
       false},
      {"program writable by the group",
       [] {
         ASSERT_TRUE(InstallScriptEngine("touch started\n"));
         QFile::setPermissions(App().env.EngineFolder + kTestEngine,
                               QFile::ReadOwner | QFile::ExeOwner | QFile::WriteGroup);
       },
       false},
      {"ends without writing", [] { ASSERT_TRUE(InstallScriptEngine("touch started\n")); }, true},
      {"names a page that is not there",
       [] {
         ASSERT_TRUE(InstallScriptEngine(
             "touch started\n" +
             WriteExchangeCommand({"findMistake=0", "errcode=0", "sentence=Fine.",
                                   "htm4chk=" + App().env.EngineFolder + "tmp9.htm"})));
       },
       true},
      {"names a page outside the engine folder",
       [outside] {
         ASSERT_TRUE(InstallScriptEngine(
             "touch started\n" + WriteExchangeCommand({"findMistake=0", "htm4chk=" + outside})));
       },
       true},
      {"names a link that leads outside",
       [outside] {
         ASSERT_TRUE(InstallScriptEngine(
             "touch started\nln -s " + outside + " tmp1.htm\n" +
             WriteExchangeCommand(
                 {"findMistake=0", "htm4chk=" + App().env.EngineFolder + "tmp1.htm"})));
       },
       true},
      {"names no page outside an essay check",
       [] {
         ASSERT_TRUE(InstallScriptEngine("touch started\n" +
                                         WriteExchangeCommand({"findMistake=0", "htm4chk=NIL"})));
       },
       true},
      {"never ends",
       [] { ASSERT_TRUE(InstallScriptEngine("touch started\n" + WaitForFileCommand("go"))); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndTestEngines();
    QDir(App().env.EngineFolder).removeRecursively();
    ASSERT_TRUE(EnsurePrivateFolder(App().env.EngineFolder));
    WriteFile(Outside(), "\r\n<html>not the engine's</html>");
    StartAfresh();
    App().handoff.EngineResult = "before";
    c.install();

    Check("Fine.", kShortTickMs);

    EXPECT_EQ(App().handoff.EngineResult, "STOP");
    EXPECT_EQ(prompts_.shown, QStringList{"39"});
    EXPECT_TRUE(bar_.enabled);
    EXPECT_EQ(bar_.disabledCount, 1);
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_TRUE(bar_.posted.isEmpty());
    EXPECT_TRUE(bar_.suggest.isEmpty());
    EXPECT_EQ(bar_.hiddenFocus, 0);
    ExpectNothingStored();
    EXPECT_TRUE(FileExists(Outside()));
    EXPECT_EQ(FileExists(EngineFile("started")), c.starts);
  }
}

TEST_F(LocalEngineClientTest, EssayCheckTakesAResultWithoutPageAndShowsNothing) {
  App().handoff.EssayChecking = true;
  App().handoff.CurrentSentence = "He go.";
  ASSERT_TRUE(InstallScriptEngine(WriteExchangeCommand(
      {"findMistake=1", "errcode=VB001#more", "sentence=He *go*.", "htm4chk=nil"})));

  Check("He go.");

  EXPECT_EQ(App().handoff.EngineResult, "ERRS");
  EXPECT_EQ(App().handoff.CurrentSentence, "He go.");  // the essay's state stays
  EXPECT_EQ(Field("SELECT sentence || '|' || errcode FROM errsentence").toString(),
            "He *go*.|VB001");
  EXPECT_EQ(bar_.colour, kMistakeColour);
  EXPECT_TRUE(bar_.enabled);
  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_EQ(prompts_.closed, 0);
  EXPECT_TRUE(bar_.posted.isEmpty());
  EXPECT_TRUE(bar_.suggest.isEmpty());
  EXPECT_EQ(SetupKey("NeedSync"), "");
}

TEST_F(LocalEngineClientTest, CollocationListFileIsOfferedOnlyFromTheEngineFolder) {
  struct Case {
    const char* name;
    QString list;      // what the engine names
    QString expected;  // what the pop-up gets; empty: no pop-up
  };
  const QString inside = App().env.EngineFolder + "tmpcol.txt";
  const QString realInside = QFileInfo(App().env.EngineFolder).canonicalFilePath() + "/tmpcol.txt";
  const Case cases[] = {
      {"items", "make 1,take 2", "make 1,take 2"},
      {"file of the engine", inside, realInside},
      {"file elsewhere", Outside(), ""},
      {"none", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar_ = FakeMainBar();
    WriteFile(inside, "make 1\r\ntake 2\r\n");
    WriteFile(Outside(), "make 1\r\n");
    ASSERT_TRUE(
        InstallScriptEngine(WritePageCommand("tmp1.htm") +
                            WriteExchangeCommand({"findMistake=0", "errcode=0", "sentence=Fine.",
                                                  "htm4chk=" + App().env.EngineFolder + "tmp1.htm",
                                                  "col_suggestion=" + c.list})));
    Check("Fine.");
    EXPECT_EQ(App().handoff.EngineResult, "PASS");
    const QStringList expected =
        c.expected.isEmpty() ? QStringList{} : QStringList{"SHOW", "COL file?:" + c.expected};
    EXPECT_EQ(bar_.suggest, expected);
    EXPECT_TRUE(FileExists(Outside()));
  }
}

TEST_F(LocalEngineClientTest, SecondCheckWhileWaitingIsRefusedAndLeavesTheEngineAlone) {
  ASSERT_TRUE(InstallScriptEngine(
      "touch started\n" + WaitForFileCommand("go") + WritePageCommand("tmp1.htm") +
      WriteExchangeCommand({"findMistake=0", "errcode=0", "sentence=First one.",
                            "htm4chk=" + App().env.EngineFolder + "tmp1.htm"})));
  SentenceCheck& entry = LocalEntry();
  std::optional<bool> second;
  QString exchangedAfterSecond;
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] {
    if (second || !FileExists(EngineFile("started"))) return;
    bar_.text = "Second one.";
    second = entry.PassStringToEngine();
    exchangedAfterSecond = ExchangeKey("sentence");
    WriteFile(EngineFile("go"), "");
  });
  other.start(5);

  bar_.text = "First one.";
  EXPECT_TRUE(entry.PassStringToEngine());

  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(*second);
  EXPECT_EQ(exchangedAfterSecond, "First one.");
  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  EXPECT_EQ(Field("SELECT sentence FROM oksentence").toString(), "First one.");
  EXPECT_EQ(Rows("oksentence"), 1);
  EXPECT_EQ(prompts_.progress, QStringList{"3000"});
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_FALSE(entry.IsChecking());
}

}  // namespace
}  // namespace vm::test
