/*
 * Drives the main bar's activation step with fakes in place of the input and the look-up window,
 * and checks what each activation writes into the window's boxes. One prefill object lives through
 * all the steps and remembers the earlier text, so the rows form a sequence: moving or removing
 * one changes what the later rows prove. The fakes are registered through global setters and live
 * on the test's stack.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "records/lookup/MainBarPrefill.h"
#include "startup/AppState.h"
#include "startup/skin/WordBankQuery.h"
#include "tests/lookup/LookupFixture.h"

namespace vm::test {
namespace {

struct FakeInput : WordBankInput {
  QString selection;
  QString SelectedText() const override { return selection; }
  void ClearSelection() override { selection.clear(); }
};

struct FakeBoxes : WordBankLookup {
  QMap<QString, QString> boxes;  // "free0", "free1", "key0", "key1", "tab"
  void SetFreeword(int box, const QString& text) override {
    boxes["free" + QString::number(box)] = text;
  }
  void SetKeyword(int box, const QString& text) override {
    boxes["key" + QString::number(box)] = text;
  }
  void SwitchTab(int tab) override { boxes["tab"] = QString::number(tab); }
};

TEST(MainBarPrefillTest, ActivationTakesOverNewTextSelectionsAndTheTranslatedPhraseOnce) {
  ResetAppState();
  FakeInput input;
  FakeBoxes window;
  SetWordBankInput(&input);
  SetWordBankLookup(&window);
  MainBarPrefill prefill;
  struct Step {
    const char* name;
    const char* text;
    const char* selection;
    const char* chineseQuery;
    bool typingStyle;
    bool runs;
    QMap<QString, QString> boxes;
  };
  // The one-word selection "apple" also fills both keyword boxes and turns to tab 2, while "an
  // apple" fills just free1 and turns to tab 1. A selection runs even when the text is unchanged.
  const Step steps[] = {
      {"empty bar", "  ", "", "", true, false, {}},
      {"new text", "I like it", "", "", true, true, {}},
      {"same text again", " I like it ", "", "", true, false, {}},
      {"translated phrase", "an apple", "", "蘋果", true, true, {{"free0", "蘋果"}}},
      {"phrase taken once", "an apple", "", "", true, false, {}},
      {"selection wins over the phrase",
       "an apple",
       "apple",
       "香蕉",
       true,
       true,
       {{"free1", "apple"}, {"key0", "apple"}, {"key1", "apple"}, {"tab", "2"}}},
      {"selection again with the same text",
       "an apple",
       "an apple",
       "",
       true,
       true,
       {{"free1", "an apple"}, {"tab", "1"}}},
      {"typed Chinese", "I want 蘋果 please", "", "", true, true, {{"free0", "蘋果"}}},
      {"placeholder text", "請輸入", "", "", false, true, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Emptied for each row, so that the comparison sees only what this activation wrote.
    window.boxes.clear();
    input.selection = QString::fromUtf8(s.selection);
    App().handoff.ChineseQuery = QString::fromUtf8(s.chineseQuery);
    App().windows.InputStyleOn = s.typingStyle;
    EXPECT_EQ(prefill.OnActivate(QString::fromUtf8(s.text), !input.selection.isEmpty(), window),
              s.runs);
    EXPECT_EQ(window.boxes, s.boxes);
    if (s.runs) {
      // A run uses up the waiting phrase even when the selection won over it, as with 香蕉;
      // otherwise it would turn up at a later activation.
      EXPECT_TRUE(App().handoff.ChineseQuery.isEmpty());
    }
  }
  SetWordBankInput(nullptr);
  SetWordBankLookup(nullptr);
  ResetAppState();
}

}  // namespace
}  // namespace vm::test
