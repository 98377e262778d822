/*
 * Types a sentence into the main bar, has a scripted web engine answer it, and checks what the
 * program makes of the answer. SetUp points the program at the fake server before the bar is
 * loaded. TypeAndEnterInBar scripts the reply and then sends the keys, after which each test reads
 * the handoff result and the state of the windows or prompts.
 */
#include <QFile>
#include <QTest>
#include <QTextCursor>

#include "checking/EngineAnswer.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/Cp950.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "tests/checking/WebEngineFixture.h"
#include "tests/mainbar/MainBarFixture.h"

namespace vm::test {
namespace {

// The real main bar against a web engine on 127.0.0.1 whose check replies
// a test scripts.
class WebEngineReplyTest : public MainBarTest {
 protected:
  void SetUp() override {
    MainBarTest::SetUp();
    UseScriptedWebEngine(engine_);
    LoadBar();
  }

  void TypeAndEnterInBar(const QString& sentence, const QString& reply) {
    engine_.Answer("p_passWebEngine.asp", ToCp950(reply));
    Bar().FocusInput();
    // A failed wait returns from this helper only: no keys are sent, but the calling test goes on.
    ASSERT_TRUE(WaitUntil([] { return App().windows.InputHasFocus; }, kLimitMs));
    QTest::keyClicks(Bar().txtInput(), sentence);
    QTest::keyClick(Bar().txtInput(), Qt::Key_Return);
  }

  quint32 InputColour() {
    QTextCursor cursor(Bar().txtInput()->document());
    // charFormat() describes the character before the cursor, so position 1 gives the format of
    // the first letter.
    cursor.setPosition(1);
    // The mask drops the alpha byte, so an opaque 0xFF0000FF compares as 0x0000FF.
    return cursor.charFormat().foreground().color().rgb() & 0xFFFFFFu;
  }

  FakeServer engine_;
};

TEST_F(WebEngineReplyTest, WebEngineListThatNamesAFileOfTheEngineIsOnlyText) {
  const QString listFile = App().env.EngineFolder + "tmpcol.txt";
  ASSERT_TRUE(WriteFileAtomic(
      listFile,
      ToCp950(QString::fromUtf8("w1 名詞 + 動詞\r\nw2 動詞 + 副詞\r\nw3 名詞 + 動詞\r\n"))));

  TypeAndEnterInBar("They work hard.", "OK_0#0#r.htm#" + listFile + "#" + listFile);

  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  // The file is neither read nor deleted: the path is one collocation item,
  // and no similar word (it has no "||").
  EXPECT_TRUE(QFile::exists(listFile));
  ASSERT_TRUE(App().windows.SuggestOpen);
  EXPECT_EQ(SuggestRadios(0), 1);
  EXPECT_EQ(SuggestRadios(1), 0);
}

TEST_F(WebEngineReplyTest, AnswerTheClientCannotUseStopsTheCheckWithMessage39) {
  const char* replies[] = {"OK_7#a#b.htm#c", "OK_1#VB001#r.htm", "OK_0#0", "OK_"};
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    // Fresh prompts for each reply, so the single "39" expected below cannot come from an earlier
    // round.
    prompts_ = ScriptedPrompts();
    Bar().txtInput()->SetText("");

    TypeAndEnterInBar("He goes home.", reply);

    EXPECT_EQ(prompts_.shown, QStringList{"39"});
    EXPECT_EQ(App().handoff.EngineResult, "STOP");
    EXPECT_TRUE(Bar().isEnabled());
    EXPECT_FALSE(prompts_.progressOpen);
    EXPECT_EQ(Rows("oksentence") + Rows("errsentence"), 0);
    // The sentence keeps the colour it was typed in.
    EXPECT_NE(InputColour(), kCorrectColour);
    EXPECT_NE(InputColour(), kMistakeColour);
  }
}

}  // namespace
}  // namespace vm::test
