/*
 * Takes a sentence from the main bar through a whole web engine check and looks at all it leaves
 * behind: the result word in the handoff, the page opened, the bar, the messages, the database
 * rows and the settings files. Check fills the bar and calls PassStringToEngine, while the
 * scripted engine hands out the replies given to AnswerCheck. The tests that loop over cases call
 * StartAfresh at the top of each round, because their expectations count from an empty state.
 */
#include <QElapsedTimer>
#include <optional>

#include "platform/HttpClient.h"
#include "standins/server/LocalServer.h"
#include "startup/MessageTable.h"
#include "startup/ProgramEnd.h"
#include "startup/SettingsFile.h"
#include "tests/checking/WebEngineFixture.h"
#include "tests/requests/SilentListener.h"
#include "tests/support/FullDisk.h"

namespace vm::test {
namespace {

// Used where the check has to wait until its limit runs out; the usual tick of 1000 ms would make
// those tests slow.
constexpr int kShortTickMs = 10;

class WebEngineClientTest : public WebEngineTest {
 protected:
  void Check(const QString& sentence, int tickMs = 1000) {
    bar_.text = sentence;
    Entry(tickMs).PassStringToEngine();
  }
};

TEST_F(WebEngineClientTest, AnswerIsStoredColouredShownAndOffered) {
  struct Case {
    const char* name;
    // Given out one per request, so a case with several replies makes the client ask again until a
    // usable one comes.
    QStringList replies;
    const char* word;
    const char* page;
    // Null stands for a correct sentence and selects the expected colour and table further down.
    const char* marked;  // errors and warnings
    const char* code;
    QStringList suggest;
  };
  const QString col = QString::fromUtf8("make 名詞 + 動詞");
  const QString col2 = QString::fromUtf8("take 名詞 + 動詞");
  // A reply is split at '#' into result code, error code and page, followed by the marked sentence
  // for results 1 and 2, or by two lists for result 0. List items arrive joined by "<@>" and are
  // offered joined by commas: "big||large<@>huge||very large" becomes "SYN:big||large,huge||very
  // large". A list that is "0" or absent is left out, and when both are, nothing is offered at
  // all.
  const Case cases[] = {
      {"correct with both lists",
       {"OK_0#0#engine_result/a.htm#" + col + "<@>" + col2 + "#big||large<@>huge||very large"},
       "PASS",
       "engine_result/a.htm",
       nullptr,
       nullptr,
       {"SHOW", "HIDE_TABS", "COL:" + col + "," + col2, "SYN:big||large,huge||very large"}},
      {"correct without lists", {"OK_0#0#r.htm"}, "PASS", "r.htm", nullptr, nullptr, {}},
      {"correct with empty lists", {"OK_0#0#r.htm#0#0"}, "PASS", "r.htm", nullptr, nullptr, {}},
      {"correct with similar words only",
       {"OK_0#0#r.htm#0#big||large"},
       "PASS",
       "r.htm",
       nullptr,
       nullptr,
       {"SHOW", "HIDE_TABS", "SYN:big||large"}},
      {"error", {"OK_1#VB001#r.htm#He *go* home."}, "ERRS", "r.htm", "He *go* home.", "VB001", {}},
      {"warning with blanks around its fields",
       {"OK_2# !PU0012345 # r.htm # He *go* home. "},
       "WARN",
       "r.htm",
       "He *go* home.",
       "PU0012",
       {}},
      {"answer after replies that are none",
       {"ERR_BUSY", "ok_0#0#x.htm", "", "OK_1#SP001#r.htm#He *go* home."},
       "ERRS",
       "r.htm",
       "He *go* home.",
       "SP001",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    AnswerCheck(c.replies);

    // The double blank is deliberate: the bar, the database and the exchange file must all show
    // the sentence with a single one.
    Check("He go  home.");

    EXPECT_EQ(bar_.text, "He go home.");
    EXPECT_EQ(App().handoff.EngineResult, c.word);
    // The reply names its page relative to the engine, so the client has to put the engine's root
    // in front.
    EXPECT_EQ(bar_.navigated, QStringList{engine_.Root() + c.page});
    EXPECT_EQ(bar_.suggest, c.suggest);
    // A warning gets the same colour as an error; the two differ only in the result word.
    EXPECT_EQ(bar_.colour, c.marked ? kMistakeColour : kCorrectColour);
    EXPECT_TRUE(bar_.enabled);
    EXPECT_EQ(bar_.hiddenFocus, 1);
    EXPECT_TRUE(prompts_.shown.isEmpty());
    EXPECT_EQ(prompts_.progress, QStringList{"3000"});
    EXPECT_FALSE(prompts_.progressOpen);
    // A newly stored sentence marks the user's data as waiting to be synchronised.
    EXPECT_EQ(SetupKey("NeedSync"), "Y");
    if (c.marked) {
      EXPECT_EQ(Rows("oksentence"), 0);
      // Field yields a single value, so both columns are joined in SQL to compare them in one go.
      // For the warning case this also shows that the blanks around the fields and the leading '!'
      // are gone.
      EXPECT_EQ(Field("SELECT sentence || '|' || errcode FROM errsentence").toString(),
                QString(c.marked) + "|" + c.code);
      EXPECT_EQ(Field("SELECT times FROM mistakes WHERE Errcode = ?", {c.code}).toInt(), 1);
    } else {
      EXPECT_EQ(Rows("errsentence"), 0);
      EXPECT_EQ(Field("SELECT sentence FROM oksentence").toString(), "He go home.");
    }
    // The web engine's answer never goes into the exchange file.
    EXPECT_EQ(ExchangeKey("sentence"), "He go home.");
    EXPECT_EQ(ExchangeKey("errcode"), "0");
    EXPECT_EQ(ExchangeKey("findMistake"), "0");
  }
}

TEST_F(WebEngineClientTest, NoUsableAnswerEndsByTheStopPath) {
  struct Case {
    const char* name;
    QStringList replies;
    // Sent with each reply of the case. Under status 500 even the well-formed "OK_0#0#r.htm" must
    // not count as an answer.
    int status;
  };
  // The wait ran out, or the answer cannot be used: message 39 either way.
  const Case cases[] = {
      {"refusal", {"ERR_NOENGINE"}, 200},
      {"lower-case ok", {"ok_0#0#r.htm"}, 200},
      {"empty reply", {""}, 200},
      {"failed request", {"OK_0#0#r.htm"}, 500},
      {"unknown result code", {"OK_7#a#b.htm#c"}, 200},
      {"error without marked sentence", {"OK_1#VB001#r.htm"}, 200},
      {"correct without page", {"OK_0#0"}, 200},
      {"nothing after OK_", {"OK_"}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    // A value the check never sets, so that "STOP" below is known to come from this check and not
    // from an earlier round.
    App().handoff.EngineResult = "before";
    AnswerCheck(c.replies, c.status);

    Check("He goes home.", kShortTickMs);

    EXPECT_EQ(App().handoff.EngineResult, "STOP");
    EXPECT_EQ(prompts_.shown, QStringList{"39"});
    EXPECT_TRUE(bar_.enabled);
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_TRUE(bar_.navigated.isEmpty());
    EXPECT_TRUE(bar_.suggest.isEmpty());
    ExpectNothingStored();
  }
}

TEST_F(WebEngineClientTest, StalledServerCannotHoldTheBarPastTheLimit) {
  SilentListener silent;
  App().env.WebEnginePublisherRoot = silent.Root();
  // Set far above the time the check itself may wait. A check that came back only when its request
  // gave up would fail the elapsed time test below.
  App().env.RequestTotalTimeoutMs = 20000;
  QElapsedTimer clock;
  clock.start();

  Check("He goes home.", kShortTickMs);

  EXPECT_EQ(App().handoff.EngineResult, "STOP");
  EXPECT_EQ(prompts_.shown, QStringList{"39"});
  EXPECT_TRUE(bar_.enabled);
  // The check did not sit out the request's own limit.
  EXPECT_LT(clock.elapsed(), 20000);
  // The limit is shared by other requests, so a client that shortens it for its own use has to put
  // it back.
  EXPECT_EQ(App().env.RequestTotalTimeoutMs, 20000);
}

TEST_F(WebEngineClientTest, SearchThatEndsTheProgramStopsTheCheckQuietly) {
  // Replaces the fixture's reply to the address search. The search then fails, message 16001 is
  // answered with "CANCEL", and that ends the program before a sentence is sent.
  engine_.Answer("p_all_webengine_get.asp", "ERR_NOTFOUND");
  bool ended = false;
  // The handler takes the place of the real program end, so the test process lives on. It holds a
  // reference to a local variable and must be removed before this test returns.
  SetProgramEndHandler([&ended] { ended = true; });
  prompts_.answers = {"CANCEL"};

  Check("He goes home.");

  SetProgramEndHandler({});
  EXPECT_TRUE(ended);
  EXPECT_EQ(prompts_.shown, QStringList{"16001"});
  EXPECT_EQ(App().handoff.EngineResult, "STOP");
  EXPECT_TRUE(bar_.enabled);
  EXPECT_EQ(engine_.Count("p_passWebEngine.asp"), 0);
  ExpectNothingStored();
}

// A sentence whose row cannot be stored: the check ends as always, its page
// shows, and the learner is told at once (message 13002).
TEST_F(WebEngineClientTest, FailedStoreEndsTheCheckNormallyAndSaysSo) {
  struct Case {
    const char* name;
    bool fullDisk;
    QString refuse;  // a trigger that makes the database refuse the write
  };
  const Case cases[] = {
      {"the counter refused", false,
       "CREATE TRIGGER refuse BEFORE INSERT ON mistakes BEGIN SELECT RAISE(ABORT, 'full'); END"},
      {"the row refused", false,
       "CREATE TRIGGER refuse BEFORE INSERT ON errsentence BEGIN SELECT RAISE(ABORT, 'full'); "
       "END"},
      {"a full disk", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    // A trigger stays in the database until it is dropped, and a second one of the same name could
    // not be created. IF EXISTS lets the first round through, when there is none yet.
    Exec("DROP TRIGGER IF EXISTS refuse");
    if (!c.refuse.isEmpty()) Exec(c.refuse);
    AnswerCheck({"OK_1#VB001#r.htm#He *go* home."});
    {
      // Built only for the case that asks for it and destroyed at the closing brace, so the disk
      // is full during the check alone and the queries below run under normal conditions.
      std::optional<FullDisk> full;
      if (c.fullDisk) full.emplace();
      Check("He go home.");
    }
    EXPECT_EQ(App().handoff.EngineResult, "ERRS");
    EXPECT_EQ(bar_.navigated, QStringList{engine_.Root() + "r.htm"});
    // Neither table may keep anything, even in the first case, where only the counter was refused:
    // a sentence without its count would put the two out of step.
    EXPECT_EQ(Rows("errsentence"), 0);
    EXPECT_EQ(Rows("mistakes"), 0);
    EXPECT_EQ(bar_.colour, kMistakeColour);
    EXPECT_TRUE(bar_.enabled);
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(prompts_.shown, QStringList{"13002"});
    EXPECT_EQ(MessageText("13002"),
              QString::fromUtf8("這個句子的記錄無法儲存：磁碟空間不足或資料庫無法寫入。"));
  }
  Exec("DROP TRIGGER IF EXISTS refuse");
}

TEST_F(WebEngineClientTest, RecheckAndEssayCheckKeepTheirOwnPartsOfTheRoad) {
  // This single reply serves both checks of the test. It carries both lists, so an empty
  // suggestion record in the second half is not due to a lack of suggestions.
  AnswerCheck({"OK_0#0#r.htm#make 1#big||large"});

  // A recheck shows its page and colours the bar as usual but stores no row.
  App().handoff.RecheckNoSave = true;
  Check("He goes home.");
  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  EXPECT_EQ(bar_.colour, kCorrectColour);
  EXPECT_EQ(bar_.navigated.size(), 1);
  EXPECT_EQ(Rows("oksentence"), 0);

  App().handoff.RecheckNoSave = false;
  App().handoff.EssayChecking = true;
  // Fresh fakes, so that the empty records below speak of the essay check alone. The database is
  // not reset, which is why the first half must have left oksentence at 0 for the count of 1 to
  // mean anything.
  bar_ = FakeMainBar();
  prompts_ = ScriptedPrompts();
  // Put back to "N" so that a change by the essay check would show. Such a check stores its row
  // and colours the bar, but opens no page, offers nothing, shows no progress and leaves this key
  // alone.
  ReadWriteSetFile(App().env.SetupFilePath, "W", "NeedSync", "N");
  Check("He goes home.");
  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  EXPECT_EQ(Rows("oksentence"), 1);
  EXPECT_EQ(bar_.colour, kCorrectColour);
  EXPECT_TRUE(bar_.navigated.isEmpty());
  EXPECT_TRUE(bar_.suggest.isEmpty());
  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_EQ(SetupKey("NeedSync"), "N");
}

TEST_F(WebEngineClientTest, RequestArrivesAtTheServerByteForByte) {
  standin::ServerSettings settings;
  settings.clientKey = "c1key";
  standin::LocalServer server(settings);
  ASSERT_TRUE(server.Start(0));
  App().env.ClientKey = "c1key";
  App().env.WebEnginePublisherRoot = server.Root();
  App().account.UserPno = "12345678";

  // Chosen for what has to change on the way: doubled blanks become single, '&' must be escaped,
  // and the curly apostrophe goes out as a plain one.
  Check(QString::fromUtf16(u"Tom  &  Jerry\u2019s cat."));

  const std::optional<standin::FormRequest> request = server.LastReceived("p_passWebEngine.asp");
  ASSERT_TRUE(request);
  // The check code differs from call to call, so it is taken from the request and put back into
  // the expected body; only its length is fixed.
  const QString code = request->Value("p3");
  EXPECT_EQ(code.size(), 6);
  // The raw body is compared, so the order of the fields and the escaping count too: a blank must
  // be %20 and not '+', and the apostrophe stays unescaped.
  EXPECT_EQ(request->rawBody,
            "key=c1key&pno=12345678&pnomd5=25d55ad283aa400af464c76d713c07ad"
            "&checksum=cdf22c973d614000d5cca23d76cea390&p1=beta&p2=0&p3=" +
                code.toUtf8() + "&cidx=0&s=Tom%20%26%20Jerry's%20cat.");

  // The engine's answer is on the road: its result page opens by address.
  ASSERT_EQ(bar_.navigated.size(), 1);
  EXPECT_TRUE(bar_.navigated[0].startsWith(server.Root() + "engine_result/"));
  EXPECT_EQ(HttpClient::Get(bar_.navigated[0]).status, 200);
  // The verdict is left to the server, so either table may hold the row, but there must be exactly
  // one.
  EXPECT_EQ(Rows("oksentence") + Rows("errsentence"), 1);
  EXPECT_TRUE(App().handoff.EngineResult == "PASS" || App().handoff.EngineResult == "ERRS" ||
              App().handoff.EngineResult == "WARN");
}

}  // namespace
}  // namespace vm::test
