#include <QFile>
#include <memory>
#include <optional>

#include "account/WaitTickTimer.h"
#include "essay/EngineHtmUpload.h"
#include "essay/EssayCollect.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "platform/HttpClient.h"
#include "platform/WaitUntil.h"
#include "standins/engine/ResultPage.h"
#include "standins/engine/SentenceChecker.h"
#include "startup/AppState.h"
#include "startup/Md5.h"
#include "startup/MessageTable.h"
#include "startup/RecordIds.h"
#include "startup/SettingsFile.h"
#include "tests/checking/EngineScripts.h"
#include "tests/essay/EssayFixture.h"
#include "tests/essaytopics/FakeTopicViews.h"
#include "tests/requests/FakeServer.h"
#include "tests/support/FullDisk.h"
#include "startup/ServerRequest.h"
#include "tests/support/PageHold.h"

namespace vm::test {
namespace {

using Layout = EssayWindowView::Layout;

enum class Engine { Web, Local };

const char* NameOf(Engine engine) { return engine == Engine::Web ? "web engine" : "local engine"; }

class EssayCheckTest : public EssayTest {
 protected:
  // A fresh learner's world before the next case of a table.
  void Afresh(Engine engine = Engine::Web) {
    StartAfresh();
    Exec("DELETE FROM essay");
    window_ = FakeEssayWindow();
    essayBar_ = FakeEssayBar();
    syncModes_.clear();
    browsed_.clear();
    server_->ClearReceived();
    ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "");
    EngineHandoff& handoff = App().handoff;
    handoff.EssayPos = 1;
    handoff.CurrentWorkTitle.clear();
    handoff.EngineResult.clear();
    App().env.UseWebEngine = engine == Engine::Web;
    App().env.ServerUrlRoot = server_->Root();
    App().env.WebEnginePublisherRoot = server_->Root();
    if (engine == Engine::Local) {
      ASSERT_TRUE(InstallRealEngine());
    }
  }

  // A web engine whose check page gives `reply` and whose result page
  // `pages/r.htm` holds `page`.
  std::unique_ptr<FakeServer> ScriptedWebEngine(const QString& reply, const QString& page) {
    auto engine = std::make_unique<FakeServer>();
    engine->Answer("p_all_webengine_get.asp", ("OK_" + engine->Root()).toUtf8());
    engine->Answer("p_passWebEngine_conn.asp", "ONLINE");
    engine->Answer("p_passWebEngine.asp", ToCp950(reply));
    engine->Answer("pages/r.htm", ToCp950(page));
    App().env.WebEnginePublisherRoot = engine->Root();
    return engine;
  }

  int EssayRows(const QString& table, const QString& condition = "1",
                const QVariantList& params = {}) {
    QVariantList all{App().handoff.CurrentEssayId};
    all << params;
    return Field("SELECT COUNT(*) FROM " + table + " WHERE essayId = ? AND " + condition, all)
        .toInt();
  }

  // Submits the essay typed into the window; true once the check no longer
  // runs (whether it started or not) within a generous limit.
  bool SubmitEssay(const QString& typed) {
    window_.text = typed;
    Running().StartEssayProcess();
    return WaitUntil([this] { return !Running().CheckRunning(); }, 60000);
  }

  // The page the engine-page server shows for the sentence.
  QString ShownPage(const QString& sentence) {
    const HttpReply reply =
        HttpClient::Get(EngineHtmShowAddress(server_->Root(), EnginePageChecksum(sentence)));
    return reply.ok ? FromCp950(reply.body) : QString();
  }
};

TEST_F(EssayCheckTest, CleanEssayIsStoredFinishedUploadedAndReported) {
  const QString typed = "It was an important decision.\nI like music.";
  const QString kept = "It was an important decision.\r\nI like music.";
  for (Engine engine : {Engine::Web, Engine::Local}) {
    SCOPED_TRACE(NameOf(engine));
    Afresh(engine);
    ASSERT_TRUE(RunEssay(typed));
    const QString id = App().handoff.CurrentEssayId;
    const QDate today = QDate::currentDate();

    EXPECT_EQ(prompts_.shown, QStringList{"14005"});
    EXPECT_EQ(EssayField("workId").toString(), "W100");
    EXPECT_EQ(EssayField("quiz").toString(), FormatDate(today, "") + QString::fromUtf8("我的短文"));
    EXPECT_EQ(EssayField("orgEssay").toString(), kept);
    EXPECT_EQ(EssayField("newEssay").toString(), kept);
    EXPECT_EQ(EssayField("upload").toString(), "N");
    EXPECT_EQ(EssayField("finalSet").toString(), "N");
    EXPECT_EQ(EssayField("sDate").toString(), ToStoredDate(today));
    EXPECT_EQ(EssayRows("oksentence", "haveHtm = 'N' AND upload = 'N'"), 2);
    EXPECT_EQ(Field("SELECT COUNT(DISTINCT essaySId) FROM oksentence").toInt(), 2);
    EXPECT_EQ(Rows("errsentence") + Rows("mistakes"), 0);
    // Clean pages are not kept, and so none is opened.
    EXPECT_EQ(server_->ReceivedCount(kEngineHtmRecPage), 0);
    EXPECT_TRUE(browsed_.isEmpty());

    EXPECT_EQ(syncModes_, QStringList{"UPLOAD"});
    EXPECT_EQ(SetupKey("NeedSync"), "N");
    ASSERT_EQ(window_.reports.size(), 1);
    EXPECT_EQ(window_.reports[0].essayId, id);
    EXPECT_FALSE(window_.reports[0].review);
    EXPECT_EQ(window_.layouts, (QList<Layout>{Layout::Checking, Layout::Finished}));
    // Each sentence under check, then checked; then the whole text for the report.
    ASSERT_EQ(window_.styles.size(), 5);
    EXPECT_TRUE(window_.styles[0].marked);
    EXPECT_EQ(window_.styles[0].rgb, EssayCheck::kUnderCheckColour);
    // The two lines meet at a blank: the second sentence begins after it.
    EXPECT_EQ(window_.styles[3].start, 30);
    EXPECT_EQ(window_.styles[3].rgb, EssayCheck::kCheckedColour);
    EXPECT_EQ(window_.styles[4].rgb, EssayCheck::kReportColour);
    EXPECT_EQ(window_.text, kept);
    EXPECT_FALSE(App().handoff.EssayChecking);
    EXPECT_TRUE(App().handoff.EssayFinished);
    EXPECT_TRUE(App().handoff.EssayViewFromList);  // an own topic
    EXPECT_EQ(essayBar_.lefts, (QList<int>{EssayCheck::kParkedLeft, EssayCheck::kParkedLeft}));
    EXPECT_EQ(essayBar_.cleared, 1);
  }
}

TEST_F(EssayCheckTest, WrongSentenceIsCorrectedInTheMainBarUnderItsSentenceId) {
  const QString wrong = "He go to school every day.";
  for (Engine engine : {Engine::Web, Engine::Local}) {
    SCOPED_TRACE(NameOf(engine));
    Afresh(engine);
    // The correction comes as two sentences.
    AnswerCorrections({"He goes to school every day. He likes it."});
    ASSERT_TRUE(RunEssay(wrong + " It was an important decision."));
    const QString id = App().handoff.CurrentEssayId;

    EXPECT_EQ(prompts_.shown, (QStringList{"14003", "14005"}));
    EXPECT_EQ(essayBar_.corrections, QStringList{wrong});
    EXPECT_EQ(essayBar_.interruptItem, (QList<bool>{true, false}));
    EXPECT_TRUE(essayBar_.lefts.contains(window_.mainBarLeft));
    EXPECT_EQ(essayBar_.lefts.last(), EssayCheck::kParkedLeft);

    EXPECT_EQ(EssayRows("errsentence", "sentence = ? AND errcode = 'VB001' AND haveHtm = '1'",
                        {"He *go* to school every day."}),
              1);
    EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = 'VB001'").toInt(), 1);
    EXPECT_EQ(EssayRows("oksentence"), 3);
    // The corrected text's first sentence keeps the wrong sentence's id.
    EXPECT_EQ(Field("SELECT o.sentence FROM oksentence o JOIN errsentence e "
                    "ON o.essaySId = e.essaySId")
                  .toString(),
              "He goes to school every day.");
    EXPECT_EQ(Field("SELECT COUNT(DISTINCT essaySId) FROM oksentence").toInt(), 3);
    EXPECT_EQ(EssayField("newEssay").toString(),
              "He goes to school every day. He likes it. It was an important decision.");
    EXPECT_EQ(EssayField("orgEssay").toString(), wrong + " It was an important decision.");
    EXPECT_EQ(EssayField("finalSet").toString(), "N");

    // The wrong sentence's page is kept on the engine-page server and opened
    // in the browser window's second tab.
    EXPECT_EQ(server_->ReceivedCount(kEngineHtmRecPage), 1);
    ASSERT_EQ(browsed_.size(), 1);
    EXPECT_EQ(browsed_[0].second, 2);
    EXPECT_TRUE(browsed_[0].first.startsWith(
        server_->Root() + "p_all_engine_htm_show.asp?key=essaykey&pnomd5=" + MD5(kLearner) +
        "&checksum=" + EnginePageChecksum(wrong) + "&enginever=&tid="));
    const QString shown = ShownPage(wrong);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("第三人稱單數的動詞沒有加 s")));
    // It is shown in the engine page's own frame, so its marks keep their style.
    EXPECT_TRUE(shown.startsWith("<html>") && shown.contains(".mark {"));
  }
}

TEST_F(EssayCheckTest, ResultOfAnotherCheckDuringACorrectionIsNoCorrection) {
  Afresh();
  // Another window checks a sentence while the learner corrects this one.
  When([] { return App().handoff.EngineResult == "##EDIT##"; },
       [this] {
         App().handoff.EngineResult = "PASS";
         AnswerCorrections({"He goes to school every day."});
       });
  ASSERT_TRUE(RunEssay("He go to school every day."));

  EXPECT_EQ(EssayField("newEssay").toString(), "He goes to school every day.");
  EXPECT_EQ(essayBar_.corrections.size(), 1);
  EXPECT_EQ(EssayRows("oksentence", "sentence = 'He goes to school every day.'"), 1);
}

TEST_F(EssayCheckTest, WarningIsAcceptedOrCorrectedAsTheLearnerAnswers) {
  struct Case {
    const char* name;
    QStringList answers;
    QStringList corrections;
    int okRows;
    QStringList shown;
  };
  const Case cases[] = {
      {"accepted", {"NO"}, {}, 1, {"14021", "14005"}},
      {"corrected", {"YES", "NO"}, {"I like red apples."}, 2, {"14021", "14021", "14005"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    const auto engine =
        ScriptedWebEngine("OK_2#PU001#pages/r.htm#I like *apples*.",
                          QString::fromUtf8("<html><body><p>注意 apples</p></body></html>"));
    prompts_.answers = c.answers;
    AnswerCorrections(c.corrections);
    ASSERT_TRUE(RunEssay("I like apples."));

    EXPECT_EQ(prompts_.shown, c.shown);
    // A warning is stored as correct, in its plain form, and counted.
    EXPECT_EQ(EssayRows("oksentence", "haveHtm = '2'"), c.okRows);
    EXPECT_EQ(Field("SELECT COUNT(DISTINCT essaySId) FROM oksentence").toInt(), 1);
    EXPECT_EQ(Rows("errsentence"), 0);
    EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = 'PU001'").toInt(), c.okRows);
    EXPECT_EQ(essayBar_.corrections.size(), c.corrections.size());
    EXPECT_EQ(server_->ReceivedCount(kEngineHtmRecPage), c.okRows);
    EXPECT_EQ(ShownPage("I like apples."),
              engine::ResultPageFrame(QString::fromUtf8("<p>注意 apples</p>")));
    EXPECT_EQ(EssayField("finalSet").toString(), "N");
  }
}

TEST_F(EssayCheckTest, BreakOffLeavesTheEssayUnfinishedWithoutUpload) {
  struct Case {
    const char* name;
    Engine engine;
    std::function<void()> arrange;
    int errRows;
    QStringList shown;
  };
  const Case cases[] = {
      {"menu item 10 at the correction",
       Engine::Web,
       [this] { AnswerCorrections({"#EDIT_BREAK#"}); },
       1,
       {"14003"}},
      {"interrupt button during the engine wait",
       Engine::Local,
       [this] {
         ASSERT_TRUE(InstallScriptEngine("touch started\n" + WaitForFileCommand("never")));
         When([this] { return QFile::exists(EngineFile("started")); },
              [this] {
                Running().RequestBreak();
                App().handoff.EngineResult = "#EDIT_BREAK#";
              });
       },
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh(c.engine);
    Check();
    c.arrange();
    ASSERT_TRUE(RunEssay("He go to school every day. It was an important decision."));

    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(EssayField("finalSet").toString(), "A");
    EXPECT_EQ(EssayRows("errsentence"), c.errRows);
    EXPECT_EQ(Rows("oksentence"), 0);
    EXPECT_TRUE(syncModes_.isEmpty());
    EXPECT_EQ(SetupKey("NeedSync"), "");
    EXPECT_EQ(window_.layouts, (QList<Layout>{Layout::Checking, Layout::Unfinished}));
    ASSERT_EQ(window_.reports.size(), 1);
    EXPECT_FALSE(App().handoff.EssayChecking);
    EXPECT_FALSE(App().handoff.EssayFinished);
    EXPECT_EQ(window_.text, "He go to school every day. It was an important decision.");
  }
}

TEST_F(EssayCheckTest, BreakOffKeepsTheCorrectionsMadeSoFar) {
  Afresh();
  AnswerCorrections({"He goes to school every day.", "#EDIT_BREAK#"});
  ASSERT_TRUE(RunEssay("He go to school every day. She go home."));

  EXPECT_EQ(essayBar_.corrections, (QStringList{"He go to school every day.", "She go home."}));
  EXPECT_EQ(EssayField("finalSet").toString(), "A");
  EXPECT_EQ(EssayField("orgEssay").toString(), "He go to school every day. She go home.");
  EXPECT_EQ(EssayField("newEssay").toString(), "He goes to school every day. She go home.");
  EXPECT_EQ(window_.text, "He goes to school every day. She go home.");
  EXPECT_TRUE(syncModes_.isEmpty());
}

TEST_F(EssayCheckTest, StoredSentencesAreCopiedWithoutAskingTheEngine) {
  Afresh();
  Exec(
      "INSERT INTO oksentence VALUES ('s1', 'N', 'it was fine.', '2020-01-01', 'Y', '0', '0', ' "
      "2')");
  Exec(
      "INSERT INTO errsentence VALUES ('e1', 'He go home.', 'VB001', '2020-01-01', 'Y', '0', '0', "
      "'1')");
  Exec(
      "INSERT INTO errsentence VALUES ('e2', 'She go out.', 'XX001', '2020-01-01', 'Y', '0', '0', "
      "'N')");
  Exec("INSERT INTO mistakes VALUES ('VB001', 4)");
  AnswerCorrections({"He goes home.", "She goes out."});
  ASSERT_TRUE(RunEssay("It was fine. He go home. She go out."));

  // Only the corrections went to the engine.
  EXPECT_EQ(server_->ReceivedCount("p_passWebEngine.asp"), 2);
  EXPECT_EQ(prompts_.shown, (QStringList{"14003", "14003", "14005"}));
  EXPECT_EQ(essayBar_.corrections, (QStringList{"He go home.", "She go out."}));
  // Copies for this essay: the correct one as typed, with the stored flags.
  EXPECT_EQ(EssayRows("oksentence", "sentence = 'It was fine.' AND haveHtm = '2' AND upload = 'N'"),
            1);
  EXPECT_EQ(
      EssayRows("errsentence", "sentence = 'He go home.' AND errcode = 'VB001' AND haveHtm = '1'"),
      1);
  EXPECT_EQ(
      EssayRows("errsentence", "sentence = 'She go out.' AND errcode = 'XX001' AND haveHtm = 'N'"),
      1);
  // A copied mistake counts only where its code has a row.
  EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = 'VB001'").toInt(), 5);
  EXPECT_EQ(Rows("mistakes"), 1);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM oksentence o JOIN errsentence e ON o.essaySId = e.essaySId "
                  "WHERE o.essayId = ?",
                  {App().handoff.CurrentEssayId})
                .toInt(),
            2);
  // No page is opened for a stored mistake.
  EXPECT_TRUE(browsed_.isEmpty());
  EXPECT_EQ(EssayField("newEssay").toString(), "It was fine. He goes home. She goes out.");
}

// An essay sentence whose row cannot be stored, from the engine or copied
// from a stored one: the check goes on, and the learner is told at once.
TEST_F(EssayCheckTest, SentenceThatCannotBeStoredIsSaidSoAndTheCheckGoesOn) {
  for (Engine engine : {Engine::Web, Engine::Local}) {
    SCOPED_TRACE(NameOf(engine));
    Afresh(engine);
    Exec(
        "INSERT INTO oksentence VALUES ('s1', 'N', 'I like music.', '2020-01-01', 'Y', '0', '0', "
        "'N')");
    Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON oksentence BEGIN SELECT RAISE(ABORT, 'full'); END");
    ASSERT_TRUE(RunEssay("It was an important decision.\nI like music."));
    EXPECT_EQ(prompts_.shown, (QStringList{"13002", "13002", "14005"}));
    EXPECT_EQ(Rows("oksentence"), 1);
    EXPECT_EQ(EssayField("finalSet").toString(), "N");
    Exec("DROP TRIGGER refuse");
  }
}

// An essay whose row cannot be written (a full disk, a database that refuses
// the write) is said so at once, nothing claims success, and the text stays
// in the window, ready to be sent again once there is room.
TEST_F(EssayCheckTest, EssayRowThatCannotBeWrittenIsSaidSoAndTheTextStays) {
  struct Case {
    const char* name;
    Engine engine;
    bool fullDisk;
    const char* refuse;  // a trigger that makes the database refuse the write
    QStringList corrections;
    const char* typed;
    QStringList shown;
    const char* kept;
    QList<Layout> layouts;
  };
  const Case cases[] = {
      {"a full disk from the start",
       Engine::Web,
       true,
       "",
       {},
       "It was an important decision.\nI like music.",
       {"14031"},
       "It was an important decision.\r\nI like music.",
       {}},
      {"a full disk from the start on the local engine",
       Engine::Local,
       true,
       "",
       {},
       "It was an important decision.\nI like music.",
       {"14031"},
       "It was an important decision.\r\nI like music.",
       {}},
      {"the finished essay refused",
       Engine::Web,
       false,
       "CREATE TRIGGER refuse BEFORE UPDATE ON essay BEGIN SELECT RAISE(ABORT, 'full'); END",
       {"He goes to school every day."},
       "He go to school every day. I like music.",
       {"14003", "14031"},
       "He goes to school every day. I like music.",
       {Layout::Checking, Layout::Typing}},
      {"the corrections of a break-off refused",
       Engine::Web,
       false,
       "CREATE TRIGGER refuse BEFORE UPDATE ON essay BEGIN SELECT RAISE(ABORT, 'full'); END",
       {"He goes to school every day.", "#EDIT_BREAK#"},
       "He go to school every day. She go home.",
       {"14003", "14003", "14031"},
       "He goes to school every day. She go home.",
       {Layout::Checking, Layout::Typing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh(c.engine);
    App().handoff.EssayFinished = false;
    Exec("DROP TRIGGER IF EXISTS refuse");
    if (*c.refuse) Exec(c.refuse);
    AnswerCorrections(c.corrections);
    Check();
    {
      std::optional<FullDisk> full;
      if (c.fullDisk) full.emplace();
      ASSERT_TRUE(SubmitEssay(c.typed));
    }
    Exec("DROP TRIGGER IF EXISTS refuse");

    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(window_.text, c.kept);
    EXPECT_EQ(window_.layouts, c.layouts);
    EXPECT_TRUE(window_.reports.isEmpty());
    EXPECT_TRUE(syncModes_.isEmpty());
    EXPECT_FALSE(App().handoff.EssayChecking);
    EXPECT_FALSE(App().handoff.CheckBusy);
    EXPECT_FALSE(App().handoff.EssayFinished);
    EXPECT_EQ(MessageText("14031"),
              QString::fromUtf8("短文的記錄無法儲存：磁碟空間不足或資料庫無法寫入。\r\n"
                                "您的短文仍在視窗中，請釋出磁碟空間後再按 [送出]。"));

    // Room again: the same text goes as it stands.
    prompts_ = ScriptedPrompts();
    AnswerCorrections({"She goes home."});
    ASSERT_TRUE(SubmitEssay(window_.text));
    EXPECT_EQ(prompts_.shown.last(), "14005");
    EXPECT_EQ(EssayField("finalSet").toString(), "N");
    EXPECT_EQ(EssayField("orgEssay").toString(), c.kept);
    EXPECT_EQ(window_.reports.size(), 1);
  }
}

// The disk fills while the essay is checked on the local engine: the next
// sentence's exchange file cannot be written, which is said at once, and
// the check ends unfinished instead of waiting for an engine that cannot
// answer.
TEST_F(EssayCheckTest, FullDiskOnTheLocalEngineIsSaidAtOnce) {
  Afresh(Engine::Local);
  Exec(
      "INSERT INTO oksentence VALUES ('s1', 'N', 'I like music.', '2020-01-01', 'Y', '0', '0', "
      "'N')");
  ASSERT_TRUE(InstallScriptEngine("touch started\n"));
  std::optional<FullDisk> full;
  // The stored sentence is copied first; the disk is full before the next.
  When([this] { return EssayRows("oksentence") == 1; }, [&full] { full.emplace(); });
  Check(10);
  const bool ended = RunEssay("I like music. It was an important decision.");
  full.reset();
  ASSERT_TRUE(ended);

  EXPECT_EQ(prompts_.shown, QStringList{"13012"});
  EXPECT_FALSE(QFile::exists(EngineFile("started")));
  EXPECT_EQ(App().handoff.EngineResult, "STOP");
  EXPECT_EQ(EssayField("finalSet").toString(), "A");
  EXPECT_EQ(window_.layouts.last(), Layout::Unfinished);
}

TEST_F(EssayCheckTest, UploadWaitsForTheServerAndAsksAfterElevenFailedTests) {
  struct Case {
    QStringList answers;
    int tests;
  };
  const Case cases[] = {{{"OK", "NO"}, 11}, {{"OK", "YES", "NO"}, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tests);
    Afresh();
    server_->SetServerOnline(false);
    prompts_.answers = c.answers;
    ASSERT_TRUE(RunEssay("It was an important decision."));

    EXPECT_EQ(server_->ReceivedCount("p_getconn.asp"), c.tests);
    EXPECT_EQ(static_cast<int>(prompts_.shown.count("15001")), c.answers.size() - 1);
    EXPECT_TRUE(syncModes_.isEmpty());
    // Given up: the rows stay new for a later run.
    EXPECT_EQ(SetupKey("NeedSync"), "N");
    EXPECT_EQ(EssayRows("oksentence", "upload = 'N'"), 1);
    EXPECT_EQ(EssayField("finalSet").toString(), "N");
  }
}

// A server that takes the reachability test and never answers it: the
// closing upload's round keeps to the quiet runs' budget, tests and pauses
// together, and then asks; the rows stay new for a later run.
TEST_F(EssayCheckTest, UploadAgainstASilentServerAsksOnceItsBudgetIsSpent) {
  Afresh();
  Environment& env = App().env;
  env.OnlineTestTimeoutMs = 400;
  env.QuietSyncBudgetMs = 1000;
  prompts_.answers = {"OK", "NO"};
  {
    const PageHold silent(*server_, {"p_getconn.asp"});
    ASSERT_TRUE(RunEssay("It was an important decision."));
  }
  EXPECT_LE(server_->ReceivedCount("p_getconn.asp"), 3);
  EXPECT_EQ(static_cast<int>(prompts_.shown.count("15001")), 1);
  EXPECT_TRUE(syncModes_.isEmpty());
  EXPECT_EQ(EssayRows("oksentence", "upload = 'N'"), 1);
}

// The essay's end keeps one deadline on the clock from the learner's OK of
// the finished essay: the program's own work in the upload (standing in for
// it, the check's clock moved on) and a server that holds the upload's post
// are spent from the same time, and the check ends within it.
TEST_F(EssayCheckTest, OwnWorkAndAHangingUploadTogetherKeepTheEssaysEnd) {
  Afresh();
  App().env.QuietSyncBudgetMs = 3000;
  prompts_.answers = {"OK", "NO"};
  auto clock = [this] { return ProgramClock()() + clockMovedOnMs_; };
  std::optional<qint64> uploadBegan;
  std::optional<QString> posted;
  {
    const PageHold held(*server_, {"p_update_err_rec.asp"});
    duringSync_ = [&] {
      uploadBegan = clock();
      clockMovedOnMs_ += 2500;
      posted = SendServerRequest(server_->Root() + "p_update_err_rec.asp").value_or("none");
    };
    ASSERT_TRUE(RunEssay("It was an important decision."));
  }
  duringSync_ = nullptr;
  ASSERT_TRUE(uploadBegan.has_value());
  EXPECT_EQ(posted, "none");
  // The upload began after the OK; a second is left for the steps around.
  EXPECT_LE(clock() - *uploadBegan, App().env.QuietSyncBudgetMs + 1000);
  EXPECT_EQ(EssayRows("oksentence", "upload = 'N'"), 1);
}

TEST_F(EssayCheckTest, AssignmentOffersTheHandInUntilOneIsHandedIn) {
  struct Case {
    const char* name;
    bool handedInBefore;
    QStringList answers;
    QList<QByteArray> replies;
    int posts;
    const char* finalSet;
    QStringList shown;
    QStringList progress;  // the hand-in's wait box
  };
  const Case cases[] = {
      {"accepted", false, {"OK", "YES"}, {"OK"}, 1, "Y", {"14005", "14019", "14018"}, {"14040"}},
      {"accepted at the third post",
       false,
       {"OK", "YES"},
       {"ERR_BUSY", "ERR_BUSY", "OK_DONE"},
       3,
       "Y",
       {"14005", "14019", "14018"},
       {"14040"}},
      {"never accepted",
       false,
       {"OK", "YES"},
       {"ERR_BUSY"},
       11,
       "N",
       {"14005", "14019", "14022"},
       {"14040"}},
      {"declined", false, {"OK", "NO"}, {"OK"}, 0, "N", {"14005", "14019"}, {}},
      {"handed in before", true, {"OK"}, {"OK"}, 0, "N", {"14005"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    FakeServer main;
    main.Answer("p_getconn.asp", "ONLINE_2024-05-03 14:05:09");
    main.Answer("p_set_essay_work_finalset.asp", c.replies);
    App().env.ServerUrlRoot = main.Root();
    App().handoff.SelfTopicMode = false;
    if (c.handedInBefore) {
      Exec("INSERT INTO essay VALUES ('old', 'W100', 'T', 'A.', 'A.', 'Y', 'Y', '2020-01-01')");
    }
    prompts_.answers = c.answers;
    ASSERT_TRUE(RunEssay("It was an important decision."));

    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(prompts_.progress, c.progress);
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(main.Count("p_set_essay_work_finalset.asp"), c.posts);
    EXPECT_EQ(EssayField("finalSet").toString(), c.finalSet);
    if (c.posts > 0) {
      EXPECT_EQ(main.LastBody("p_set_essay_work_finalset.asp"),
                "key=essaykey&pno=12345678&essayId=" + App().handoff.CurrentEssayId.toLatin1() +
                    "&workId=W100");
    }
    EXPECT_FALSE(App().handoff.EssayViewFromList);
    EXPECT_EQ(window_.reports.size(), 1);
  }
}

// The learner hands the same essay in again from the essay list while the
// check's hand-in still waits on its server: nothing is posted a second
// time, no question takes the wait box's place, and the one outcome is told
// once.
TEST_F(EssayCheckTest, SecondHandInFromTheListWhileTheFirstWaitsPostsNothing) {
  Afresh();
  App().handoff.SelfTopicMode = false;  // the server has no such assignment: it refuses
  const QString finalSet = QStringLiteral("p_set_essay_work_finalset.asp");
  // The check's first post waits on the server until the list has been used.
  auto firstPostHeld = std::make_unique<PageHold>(
      *server_, [finalSet](const QString& page, int nth) { return page == finalSet && nth == 1; });
  FakeCollectView listView;
  WaitTickTimer listTick{1};
  EssayCollectSeams listSeams;
  listSeams.SyncProgress = [](const QString&) { App().wait.UploadDone = true; };
  EssayCollect list(listView, listTick, listSeams);
  bool boxKept = false;
  When([&] { return firstPostHeld->Held() > 0; },
       [&] {
         list.HandleLink("cmd:snd:" + App().handoff.CurrentEssayId + "@W100", true);
         boxKept = prompts_.progressOpen && prompts_.progress.last() == "14040";
         firstPostHeld.reset();
       });
  // 14005, the hand-in offer, and the list's question should it come.
  prompts_.answers = {"OK", "YES", "OK"};
  ASSERT_TRUE(RunEssay("It was an important decision."));

  EXPECT_TRUE(boxKept);
  EXPECT_EQ(server_->ReceivedCount(finalSet), EssayHandIn::kMostPosts);
  EXPECT_EQ(prompts_.shown, (QStringList{"14005", "14019", "14022"}));
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(EssayField("finalSet").toString(), "N");
}

// Pasted typographic quotation marks and the signs of a Chinese input
// method are checked as their ASCII forms, as in the main bar.
TEST_F(EssayCheckTest, PastedTypographicSignsAreCheckedAsTheirAsciiForms) {
  Afresh();
  // The correction typed in the main bar is read the same way.
  AnswerCorrections({QStringLiteral("He goes to school every day\u3002")});
  ASSERT_TRUE(RunEssay(QStringLiteral(
      "He go to school every day\u3002 My mum said \u201CGo now\u201D and we went home.")));

  EXPECT_EQ(prompts_.shown, (QStringList{"14003", "14005"}));
  EXPECT_EQ(EssayField("orgEssay").toString(),
            "He go to school every day. My mum said \"Go now\" and we went home.");
  EXPECT_EQ(EssayField("newEssay").toString(),
            "He goes to school every day. My mum said \"Go now\" and we went home.");
  EXPECT_EQ(EssayField("finalSet").toString(), "N");
}

TEST_F(EssayCheckTest, EssayThatCannotBeCheckedStoresNothing) {
  struct Case {
    const char* typed;
    const char* message;
    const char* box;
  };
  const Case cases[] = {
      {"", "14001", ""},
      {"It\xe2\x80\x99s  fine", "14004", "It's fine"},
      {"I like \xe4\xb8\xad\xe6\x96\x87 \xef\xbc\x8cok\xef\xbc\x8e", "13001",
       "I like \xe4\xb8\xad\xe6\x96\x87 ,ok."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Afresh();
    window_.text = QString::fromUtf8(c.typed);
    Check().StartEssayProcess();

    EXPECT_EQ(prompts_.shown, QStringList{c.message});
    EXPECT_EQ(window_.text, QString::fromUtf8(c.box));
    EXPECT_EQ(window_.calls, (QStringList{"PARK", "RESET", "CENTER", "FOCUS"}));
    EXPECT_FALSE(Running().CheckRunning());
    EXPECT_EQ(Rows("essay"), 0);
    EXPECT_FALSE(App().handoff.EssayChecking);
    EXPECT_TRUE(window_.reports.isEmpty());
  }
}

// One check at a time: an essay submitted while a single check of the main
// bar runs is refused without a change; the essay check itself holds the
// flag until it ends.
TEST_F(EssayCheckTest, EssayWhileASingleCheckRunsIsRefusedAndChangesNothing) {
  Afresh();
  window_.text = QStringLiteral("It\u2019s  fine.");
  App().handoff.CheckBusy = true;
  Check().StartEssayProcess();
  EXPECT_EQ(window_.text, QStringLiteral("It\u2019s  fine."));
  EXPECT_TRUE(window_.calls.isEmpty());
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_FALSE(Running().CheckRunning());
  EXPECT_EQ(Rows("essay"), 0);

  App().handoff.CheckBusy = false;
  bool busyWhileChecking = false;
  When([] { return App().handoff.EssayChecking; },
       [&] { busyWhileChecking = App().handoff.CheckBusy; });
  ASSERT_TRUE(RunEssay("It was an important decision."));
  EXPECT_TRUE(busyWhileChecking);
  EXPECT_FALSE(App().handoff.CheckBusy);
  EXPECT_EQ(Rows("essay"), 1);
}

TEST_F(EssayCheckTest, EngineWithoutUsableAnswerEndsTheCheckUnfinished) {
  struct Case {
    const char* name;
    Engine engine;
    std::function<void()> arrange;
    QStringList shown;
  };
  std::unique_ptr<FakeServer> webEngine;
  const Case cases[] = {
      {"local engine that never answers",
       Engine::Local,
       [] { ASSERT_TRUE(InstallScriptEngine(WaitForFileCommand("never"))); },
       {"39"}},
      {"local engine missing",
       Engine::Local,
       [] { QFile::remove(App().env.EngineFolder + kTestEngine); },
       {"39"}},
      {"web answer with an unknown result code",
       Engine::Web,
       [&] { webEngine = ScriptedWebEngine("OK_7#XX001#pages/r.htm#It *was*.", "page"); },
       {"39"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh(c.engine);
    c.arrange();
    Check(10);
    ASSERT_TRUE(RunEssay("It was an important decision."));

    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(App().handoff.EngineResult, "STOP");
    EXPECT_EQ(EssayField("finalSet").toString(), "A");
    EXPECT_EQ(Rows("oksentence") + Rows("errsentence") + Rows("mistakes"), 0);
    EXPECT_EQ(window_.layouts.last(), Layout::Unfinished);
    EXPECT_EQ(window_.reports.size(), 1);
  }
}

TEST_F(EssayCheckTest, LineWithoutAFullStopMeetsTheNextLineAtABlank) {
  Afresh();
  const auto engine = ScriptedWebEngine("OK_0#0#pages/r.htm", "page");
  ASSERT_TRUE(RunEssay("It is fun\nWe like it."));

  EXPECT_EQ(engine->Count("p_passWebEngine.asp"), 1);
  EXPECT_TRUE(
      engine->LastBody("p_passWebEngine.asp").endsWith("&s=It%20is%20fun%20We%20like%20it."));
  EXPECT_EQ(EssayRows("oksentence", "sentence = 'It is fun We like it.'"), 1);
  // The essay keeps its line break.
  EXPECT_EQ(EssayField("newEssay").toString(), "It is fun\r\nWe like it.");
}

}  // namespace
}  // namespace vm::test
