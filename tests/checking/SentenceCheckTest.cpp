#include "startup/ProgramEnd.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "tests/checking/InputSigns.h"
#include "tests/checking/WebEngineFixture.h"
#include "tests/requests/SilentListener.h"

namespace vm::test {
namespace {

class SentenceCheckTest : public WebEngineTest {};

TEST_F(SentenceCheckTest, EnterWithNothingToCheckDoesNothing) {
  for (const QString text : {"", "   "}) {
    EXPECT_EQ(TypeAndEnter(text), 0);
    EXPECT_EQ(bar_.text, text);
  }
  EXPECT_EQ(Entry().txtInput_KeyDown(65, 0), 65);
  EXPECT_EQ(Entry().txtInput_KeyDown(13, 1), 0);  // Shift+Enter is Enter too
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_EQ(bar_.disabledCount, 0);
  EXPECT_TRUE(engine_.ReceivedRequests().isEmpty());
  ExpectNothingStored();
}

TEST_F(SentenceCheckTest, EnterDuringAnEssayCheckHandsTheCorrectionOver) {
  App().handoff.EssayChecking = true;
  EXPECT_EQ(TypeAndEnter("  He goes  home.  "), 0);
  EXPECT_EQ(App().handoff.EngineResult, "He goes  home.");
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_EQ(TypeAndEnter("He goes <@> home."), 0);
  EXPECT_EQ(App().handoff.EngineResult, "He goes home.");

  // The upload's marker, pasted, never reaches the essay.
  EXPECT_EQ(TypeAndEnter("He <<@>@>went home.<@>"), 0);
  EXPECT_EQ(App().handoff.EngineResult, "He went home.");
  EXPECT_TRUE(prompts_.shown.isEmpty());

  // An empty box hands nothing over: the learner is told to type the
  // correction, and the box keeps the focus for it.
  const int focusBefore = bar_.inputFocus;
  EXPECT_EQ(TypeAndEnter(" "), 0);
  EXPECT_EQ(TypeAndEnter(" <@> "), 0);
  EXPECT_EQ(App().handoff.EngineResult, "He went home.");
  EXPECT_EQ(prompts_.shown, (QStringList{"14003", "14003"}));
  EXPECT_EQ(bar_.inputFocus, focusBefore + 2);

  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_TRUE(engine_.ReceivedRequests().isEmpty());
  EXPECT_EQ(ExchangeKey("sentence"), "0");
  ExpectNothingStored();
}

TEST_F(SentenceCheckTest, ChineseInputIsTranslatedInsteadOfChecked) {
  struct Case {
    const char* reply;
    QString text;  // in the box afterwards
    QStringList shown;
  };
  const QString typed = QString::fromUtf8("我喜歡蘋果 please");
  // No translation: the learner is told so, and the text stays.
  const Case cases[] = {
      {"OK#I like apples.", "I like apples.", {}},
      {"ERR_NOTFOUND", typed, {"13011"}},
      {"", typed, {"13011"}},
  };
  App().windows.InputStyleOn = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    prompts_ = ScriptedPrompts();
    bar_ = FakeMainBar();
    App().handoff.EngineResult = "before";
    engine_.Answer("p_com_translate.asp", c.reply);

    EXPECT_EQ(TypeAndEnter(typed), 0);

    EXPECT_EQ(bar_.text, c.text);
    if (c.text != typed) {
      EXPECT_EQ(bar_.selStart, c.text.size());
      EXPECT_EQ(bar_.selLength, 0);
    }
    EXPECT_EQ(prompts_.shown, c.shown);
    EXPECT_EQ(App().handoff.ChineseQuery, QString::fromUtf8("我喜歡蘋果"));
    EXPECT_EQ(App().handoff.EngineResult, "before");
    EXPECT_EQ(prompts_.progress, QStringList{"10003"});
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(bar_.disabledCount, 0);
    EXPECT_EQ(engine_.Count("p_passWebEngine.asp"), 0);
    ExpectNothingStored();
  }
  // The whole text went to the translation, not only its Chinese part.
  EXPECT_TRUE(engine_.LastBody("p_com_translate.asp").endsWith("&q=" + EncodeFormValue(typed)));
}

// An engine or a server that takes the request and never answers: the check
// and the translation each end by themselves within 15 s (15 ticks of the
// engine wait, the translation's own time) with the engine's time-out
// message, nothing stored and the text kept; a translation whose engine
// cannot even be asked for says that the network failed, not that the
// Chinese cannot be translated.
TEST_F(SentenceCheckTest, HangingEngineOrServerEndsWithAWayOutAndTheRightMessage) {
  const QString chinese = QString::fromUtf8("我喜歡蘋果");
  struct Case {
    const char* what;
    QString typed;
    QString hanging;  // the page of the engine that never answers
    bool serverDown;  // nothing listens where the engine's address is asked for
    QString message;
  };
  const Case cases[] = {
      {"check, the check page hangs", "He goes home.", "p_passWebEngine.asp", false, "39"},
      {"check, the engine's reachability hangs", "He goes home.", "p_passWebEngine_conn.asp",
       false, "39"},
      {"translation, the translation page hangs", chinese, "p_com_translate.asp", false, "39"},
      {"translation, the engine's address hangs", chinese, "p_all_webengine_get.asp", false,
       "39"},
      {"translation, the engine's address server is down", chinese, "", true, "1"},
  };
  App().windows.InputStyleOn = true;
  // Held by no shorter limit of a request: only the waits' own ends count.
  App().env.RequestTotalTimeoutMs = 5000;
  App().env.TranslationWaitMs = 400;
  const QString downRoot = ClosedPortRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeServer engine;
    UseScriptedWebEngine(engine);
    if (c.serverDown) App().env.WebEnginePublisherRoot = downRoot;
    if (!c.hanging.isEmpty()) engine.Hang(c.hanging);
    StartAfresh();
    Entry(20);

    EXPECT_EQ(TypeAndEnter(c.typed), 0);

    EXPECT_EQ(prompts_.shown, QStringList{c.message});
    EXPECT_EQ(bar_.text, c.typed);
    EXPECT_TRUE(bar_.enabled);
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_FALSE(App().handoff.CheckBusy);
    // A tick may fall due as the wait ends.
    if (c.typed != chinese) {
      EXPECT_LE(WaitTimer().EngineWaitTicks(), 15 + 1);
    }
    EXPECT_EQ(Rows("oksentence") + Rows("errsentence"), 0);
  }
}

// The learner who ends the program while the engine's address is searched
// for is told nothing more about the translation.
TEST_F(SentenceCheckTest, TranslationWhoseEngineSearchEndsTheProgramSaysNothingMore) {
  engine_.Answer("p_all_webengine_get.asp", "ERR_NOTFOUND");
  bool ended = false;
  SetProgramEndHandler([&ended] { ended = true; });
  prompts_.answers = {"CANCEL"};
  App().windows.InputStyleOn = true;

  EXPECT_EQ(TypeAndEnter(QString::fromUtf8("我喜歡學英文")), 0);

  SetProgramEndHandler({});
  EXPECT_TRUE(ended);
  EXPECT_EQ(prompts_.shown, QStringList{"16001"});
  EXPECT_EQ(engine_.Count("p_com_translate.asp"), 0);
}

TEST_F(SentenceCheckTest, TextWithOtherCharactersIsRefusedBeforeTheCheckStarts) {
  App().handoff.EngineResult = "before";
  bar_.text = QString::fromUtf8("It\u2019s  my 蘋果\uFF0E");

  EXPECT_TRUE(Entry().PassStringToEngine());

  EXPECT_EQ(bar_.text, QString::fromUtf8("It's my 蘋果."));
  EXPECT_EQ(prompts_.shown, QStringList{"13001"});
  EXPECT_EQ(bar_.inputFocus, 1);
  EXPECT_EQ(bar_.disabledCount, 0);
  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_EQ(App().handoff.EngineResult, "before");
  EXPECT_TRUE(engine_.ReceivedRequests().isEmpty());
  ExpectNothingStored();
}

// Typographic quotation marks, the signs of a Chinese input method and
// full-width forms are no Chinese: Enter in the typing style checks the
// sentence with their ASCII forms.
TEST_F(SentenceCheckTest, TypographicPunctuationIsCheckedNotTranslated) {
  App().windows.InputStyleOn = true;
  for (const InputSignCase& c : kInputSignCases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(typed.toStdString());
    prompts_ = ScriptedPrompts();
    App().handoff.EngineResult.clear();
    AnswerCheck({"OK_0#0#r.htm"});

    EXPECT_EQ(TypeAndEnter(typed), 0);

    EXPECT_EQ(bar_.text, QString::fromUtf16(c.checked));
    EXPECT_EQ(App().handoff.EngineResult, "PASS");
    EXPECT_TRUE(prompts_.shown.isEmpty());
    EXPECT_EQ(prompts_.progress, QStringList{"3000"});
    EXPECT_TRUE(engine_.LastBody("p_passWebEngine.asp")
                    .endsWith("&s=" + EncodeFormValue(QString::fromUtf16(c.checked))));
  }
  EXPECT_EQ(engine_.Count("p_passWebEngine.asp"), std::size(kInputSignCases));
  EXPECT_EQ(engine_.Count("p_com_translate.asp"), 0);
}

TEST_F(SentenceCheckTest, EnterChecksTheSentenceAndMarksItForSync) {
  AnswerCheck({"OK_0#0#r.htm"});
  App().handoff.CurrentEssayId = "left over";
  App().handoff.EssayPos = 7;

  EXPECT_EQ(TypeAndEnter("(Tom) & Jerry"), 0);

  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  EXPECT_EQ(Field("SELECT sentence FROM oksentence").toString(), "(Tom) & Jerry");
  EXPECT_EQ(SetupKey("NeedSync"), "Y");
  EXPECT_EQ(App().handoff.CurrentEssayId, "");
  EXPECT_EQ(App().handoff.EssayPos, 1);
}

}  // namespace
}  // namespace vm::test
