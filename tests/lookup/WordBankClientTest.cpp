/*
 * Runs whole word bank look-ups through the local client and the web client, and checks what the
 * window, the message boxes and the use log are left with. The local client starts a program in
 * the engine folder and learns from the exchange file which file holds the answer. The web client
 * gets an engine's address from the publisher, asks whether that engine is online and then sends
 * the query. Both wait in ticks and show message 24 when no usable answer comes in time. Window,
 * prompts and log keep their state between look-ups, so table rows begin with StartAfresh.
 */
#include <QFile>
#include <QTimer>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/ProgramEnd.h"
#include "tests/lookup/LookupFixture.h"
#include "tests/requests/FakeServer.h"

namespace vm::test {
namespace {

// A short tick, so that a wait that runs out ends quickly.
constexpr int kShortTickMs = 10;

const QStringList kDecisionCollocations{QString::fromUtf8("make a decision >> 做決定"),
                                        QString::fromUtf8("reach a decision >> 達成決定"),
                                        QString::fromUtf8("change a decision >> 改變決定")};

// Commands of a script program that replace the exchange file with the
// header and these lines.
QString WriteExchange(const QStringList& lines) {
  // The shell's printf repeats its format for each further argument, so this one format ends every
  // line with CRLF. The lines stand in single quotes and must not contain one themselves.
  QString command = "printf '%s\\r\\n' '**settings for Lexomir='";
  for (const QString& line : lines) command += " '" + line + "'";
  // Written under another name and then renamed, so that the waiting client never reads a
  // half-written exchange file.
  return command + " > registry.tmp && mv registry.tmp registry.set\n";
}

class WordBankClientTest : public LookupTest {
 protected:
  // What every look-up leaves: the window enabled with its two search
  // buttons, the wait box closed.
  void ExpectWindowReleased() {
    // Proves that the window was locked during the look-up; without it, the checks below would
    // also pass for a look-up that never touched the window.
    EXPECT_TRUE(view_.everDisabled);
    EXPECT_TRUE(view_.windowEnabled);
    EXPECT_TRUE(view_.searchButtons);
    EXPECT_FALSE(prompts_.progressOpen);
  }
};

TEST_F(WordBankClientTest, BothClientsListShowOrRefuseTheWordBankAnswer) {
  ASSERT_TRUE(InstallPhrasomir());
  struct Case {
    bool web;
    const char* mode;
    const char* query;
    QStringList listed;
    const char* pageHolds;  // nothing when no page is shown
    QStringList shown;      // message boxes
    QStringList logged;
  };
  const QString similar = QString::fromUtf8("choice &gt;&gt; 選擇");
  // An answer of "not found" is still an answer: it shows message 51 and its use is logged.
  // Similar words fill the page instead of the list, with <br /> after each item for "similar" and
  // a line end for "similar_2".
  const Case cases[] = {
      {false, "collo", "decision,CNV", kDecisionCollocations, nullptr, {}, {"collo"}},
      {false, "collo", "xyz,CNV", {}, nullptr, {"51"}, {"collo"}},
      {false, "similar", "decision,SN", {}, "<br />", {}, {"similar"}},
      {false, "similar_2", "decisions,SN", {}, "\r\n", {}, {"similar_2"}},
      {true, "collo", "decision,CNV", kDecisionCollocations, nullptr, {}, {"collo"}},
      {true, "collo", "decision,CVM", {}, nullptr, {"51"}, {"collo"}},
      {true, "similar", "decision,SN", {}, "<br />", {}, {"similar"}},
      // Asked from the pop-up, the web client asks and logs "similar".
      {true, "similar_2", "decision,SN", {}, "\r\n", {}, {"similar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.web ? "web " : "local ") + c.mode + " " + c.query);
    StartAfresh();
    LookUp(c.mode, c.query, c.web);
    EXPECT_EQ(view_.listed, c.listed);
    // Goes with listed items only; a page of similar words leaves it off.
    EXPECT_EQ(view_.examplesButton, !c.listed.isEmpty());
    EXPECT_EQ(view_.collectEnabled, c.shown.isEmpty());
    if (c.pageHolds) {
      EXPECT_TRUE(view_.page.contains(similar + QString::fromLatin1(c.pageHolds)))
          << view_.page.toStdString();
    } else {
      EXPECT_TRUE(view_.page.isEmpty());
    }
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(prompts_.progress, QStringList{c.web ? "10002" : "3007"});
    EXPECT_EQ(LoggedUses(), c.logged);
    ExpectWindowReleased();
    if (c.web) {
      // The query travels as it stands after the client key.
      EXPECT_EQ(server_->LastReceived("p_passWebEngine_wbank.asp")->rawBody,
                QByteArray("key=r2key&para=") + c.query);
    } else {
      // A listed or shown answer takes its file away; "not found" leaves it.
      EXPECT_EQ(QFile::exists(EngineFile("tmpwbank.txt")), !c.shown.isEmpty());
    }
  }
}

TEST_F(WordBankClientTest, LocalQueryReachesTheProgramAsOneArgumentAndItemsStayAsWritten) {
  // The script prints a title line, then its first argument, a blank line and an item with outer
  // blanks. If the query were split at blanks or run by a shell, "$1" would be just "make" and ls
  // would run as a command. The title is not listed, and the other lines must come through
  // untrimmed.
  ASSERT_TRUE(InstallScriptWordBank(
      "printf 'args %s\\r\\n%s\\r\\n\\r\\n  two  >> B\\r\\n' \"$#\" \"$1\" > tmpout.txt\n" +
      WriteExchange({"collocationListHtm=tmpout.txt"})));
  LookUp("collo", "make up;ls,CVM", false);
  EXPECT_EQ(view_.listed, (QStringList{"make up;ls,CVM", "", "  two  >> B"}));
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_EQ(LoggedUses(), QStringList{"collo"});
}

TEST_F(WordBankClientTest, LocalWaitEndsAfterFiveTicksWithoutAnUsableAnswer) {
  const QString outside = scratch_.file("outside.txt");
  // This is a well-formed answer, so only its place outside the engine folder can be the reason
  // for refusing it.
  WriteFile(outside, "title\r\nitem\r\n");
  struct Case {
    const char* name;
    QString program;  // empty: no program in the engine folder
  };
  const Case cases[] = {
      {"program answers 0", WriteExchange({"collocationListHtm=0"})},
      {"program names a file outside the engine folder",
       WriteExchange({"collocationListHtm=" + outside})},
      {"program names a missing file", WriteExchange({"collocationListHtm=gone.txt"})},
      {"program ends without answering", "exit 3\n"},
      {"no program", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    // Takes away the program of the row before; otherwise the row without a program could still
    // find one.
    QFile::remove(EngineFile(kTestWordBank));
    if (!c.program.isEmpty()) {
      ASSERT_TRUE(InstallScriptWordBank(c.program));
    }
    LookUp("collo", "decision,CNV", false, kShortTickMs);
    EXPECT_EQ(prompts_.shown, QStringList{"24"});
    EXPECT_TRUE(view_.listed.isEmpty());
    EXPECT_FALSE(view_.examplesButton);
    // A look-up that got no answer is not logged, unlike one answered with "not found".
    EXPECT_TRUE(LoggedUses().isEmpty());
    ExpectWindowReleased();
  }
  // A listed answer has its file removed, so this shows that the refused file was neither used up
  // nor changed.
  EXPECT_EQ(ReadFile(outside), "title\r\nitem\r\n");
}

TEST_F(WordBankClientTest, WebClientAsksAgainUntilItGetsAnOkAnswer) {
  FakeServer engine;
  App().env.WebEnginePublisherRoot = engine.Root();
  // The publisher's reply names the engine after OK_. Here both are the same server, so all three
  // pages can be set and counted on one object.
  engine.Answer("p_all_webengine_get.asp", ("OK_" + engine.Root()).toUtf8());
  engine.Answer("p_passWebEngine_conn.asp", "ONLINE");
  struct Case {
    const char* name;
    QList<QByteArray> replies;
    int status;
    QStringList listed;
    QStringList shown;
    int asked;
  };
  // In the first row the ERR_ reply makes the client ask once more, hence two requests. The second
  // reply loses its OK_ and is split at <@>; the blank piece between "a" and "b >> c" is dropped.
  const Case cases[] = {
      {"refusal first", {"ERR_BUSY", "OK_ a <@> <@>b >> c "}, 200, {"a", "b >> c"}, {}, 2},
      {"blanks only", {"OK_   "}, 200, {}, {"51"}, 1},
      {"not found", {ToCp950(QString::fromUtf8("OK_找不到"))}, 200, {}, {"51"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    engine.Answer("p_passWebEngine_wbank.asp", c.replies, c.status);
    // The server counts over its whole life, so each row looks at the difference.
    const int before = engine.Count("p_passWebEngine_wbank.asp");
    LookUp("collo", "word,CNV", true);
    EXPECT_EQ(view_.listed, c.listed);
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(engine.Count("p_passWebEngine_wbank.asp") - before, c.asked);
    EXPECT_EQ(LoggedUses(), QStringList{"collo"});
    ExpectWindowReleased();
  }

  // A failing request is an engine that has not answered yet; the detail
  // line names the engine.
  StartAfresh();
  App().env.ShowDetailMessage = true;
  // Both replies carry status 500. The body OK_x must therefore not be taken as an answer, or x
  // would be listed instead of message 24 being shown.
  engine.Answer("p_passWebEngine_wbank.asp", QList<QByteArray>{"", "OK_x"}, 500);
  LookUp("collo", "word,CNV", true, kShortTickMs);
  EXPECT_EQ(prompts_.shown, QStringList{"24"});
  EXPECT_EQ(view_.caption, engine.Root());
  EXPECT_EQ(prompts_.progress.value(1), "10002");
}

TEST_F(WordBankClientTest, WebWaitEndsAfterItsTicksOrWhenTheLearnerEndsTheProgram) {
  FakeServer engine;
  App().env.WebEnginePublisherRoot = engine.Root();
  engine.Answer("p_all_webengine_get.asp", ("OK_" + engine.Root()).toUtf8());
  int programEnds = 0;
  // The handler refers to a local counter, so it has to be taken out again before the test
  // returns.
  SetProgramEndHandler([&programEnds] { ++programEnds; });
  struct Case {
    const char* name;
    const char* online;
    int tickMs;
    QStringList shown;
    int ends;
  };
  const Case cases[] = {
      // The wait runs out: short ticks.
      {"engine refuses every time", "ONLINE", kShortTickMs, {"24"}, 0},
      // The engine is never found: the learner cancels message 16001. The
      // wait has its whole time, so that the reachability page is asked on a
      // busy machine too.
      {"engine offline", "OFFLINE", 1000, {"16001"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    programEnds = 0;
    engine.Answer("p_passWebEngine_conn.asp", c.online);
    engine.Answer("p_passWebEngine_wbank.asp", "ERR_SERVER");
    LookUp("collo", "word,CNV", true, c.tickMs);
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(programEnds, c.ends);
    EXPECT_TRUE(view_.listed.isEmpty());
    EXPECT_TRUE(LoggedUses().isEmpty());
    ExpectWindowReleased();
  }
  SetProgramEndHandler({});
}

TEST_F(WordBankClientTest, ALookUpAskedForWhileOneWaitsIsRefused) {
  // The value 0 never becomes an answer, which keeps the first look-up waiting long enough for the
  // second to arrive.
  ASSERT_TRUE(InstallScriptWordBank(WriteExchange({"collocationListHtm=0"})));
  App().env.UseWebEngineWbank = false;
  App().handoff.WordBankMode = "collo";
  WordBankEngine& engine = Engine(kShortTickMs);
  // Starts as true so that the test also fails if the timer never fires.
  bool secondRan = true;
  // A zero timer fires when the event loop next runs, which is inside the first look-up's wait, so
  // the second call arrives in the middle of the first.
  QTimer::singleShot(0, [&] { secondRan = engine.PassEngineCheckWBank("other,CNV"); });
  // The result tells that the look-up was accepted and ran, not that it found something: this one
  // ends with message 24.
  EXPECT_TRUE(engine.PassEngineCheckWBank("decision,CNV"));
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(prompts_.shown, QStringList{"24"});
  EXPECT_FALSE(engine.IsBusy());
}

}  // namespace
}  // namespace vm::test
