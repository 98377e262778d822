/*
 * Checks PrepareWordBankQuery against fakes for the input it reads the selection from and the
 * lookup window it fills. The fixture registers both fakes globally over a reset AppState; the
 * tests then vary the step name, the text, the selection and the typing style, and compare the
 * returned answer with what reached the boxes.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "startup/AppState.h"
#include "startup/skin/WordBankQuery.h"

namespace vm {
namespace {

struct FakeInput : WordBankInput {
  QString selection;
  bool cleared = false;
  QString SelectedText() const override { return selection; }
  // Only records the call: the selection text stays, so a test can run several queries on it.
  void ClearSelection() override { cleared = true; }
};

struct FakeLookup : WordBankLookup {
  QMap<QString, QString> boxes;  // "free0", "free1", "key0", "key1"
  // 0 doubles as "never switched", since the cases that switch expect 1 or 2.
  int tab = 0;
  void SetFreeword(int box, const QString& text) override {
    boxes["free" + QString::number(box)] = text;
  }
  void SetKeyword(int box, const QString& text) override {
    boxes["key" + QString::number(box)] = text;
  }
  void SwitchTab(int tab) override { this->tab = tab; }
};

class WordBankQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    SetWordBankInput(&input);
    SetWordBankLookup(&lookup);
  }
  void TearDown() override {
    // The registered pointers aim at members of this fixture, so they are cleared before it is
    // destroyed.
    SetWordBankInput(nullptr);
    SetWordBankLookup(nullptr);
  }
  FakeInput input;
  FakeLookup lookup;
};

TEST_F(WordBankQueryTest, ChineseStepTakesTheFirstRunOfDoubleByteCharacters) {
  struct Case {
    QString text;
    bool typingStyle;
    QString answer;
  };
  const Case cases[] = {
      {QStringLiteral(u"I want 蘋果 please"), true, QStringLiteral(u"蘋果")},
      {"I want apples", true, ""},
      {QStringLiteral(u"蘋果 and 香蕉"), true, QStringLiteral(u"蘋果")},
      {QStringLiteral(u"tail 香蕉"), true, QStringLiteral(u"香蕉")},
      // The placeholder is never taken for the learner's text.
      {QStringLiteral(u"請在此輸入"), false, ""},
  };
  for (const Case& c : cases) {
    lookup.boxes.clear();
    input.cleared = false;
    App().windows.InputStyleOn = c.typingStyle;
    EXPECT_EQ(PrepareWordBankQuery("CHECK_CHINESE", c.text), c.answer) << c.text.toStdString();
    // A missing key also reads as empty, so a case without an answer passes whether the box was
    // left alone or set to nothing.
    EXPECT_EQ(lookup.boxes.value("free0"), c.answer);
    EXPECT_TRUE(input.cleared);
  }
}

TEST_F(WordBankQueryTest, SelectionFillsTheLookupWindowByWordCount) {
  struct Case {
    QString selection;
    QString answer;
    QString free1, key0, key1;
    int tab;
  };
  // Three words, trimmed of outer blanks, go to free1 alone and open tab 1; the single word
  // "decision" fills free1, key0 and key1 and opens tab 2. Blanks alone, or a selection with a
  // Chinese character, leave the boxes empty and the tab at 0.
  const Case cases[] = {
      {"  make a decision ", "make a decision", "make a decision", "", "", 1},
      {"decision", "decision", "decision", "decision", "decision", 2},
      {"   ", "", "", "", "", 0},
      {QStringLiteral(u"做 decision"), "", "", "", "", 0},
  };
  for (const Case& c : cases) {
    lookup = FakeLookup();
    input.selection = c.selection;
    EXPECT_EQ(PrepareWordBankQuery("", "ignored text"), c.answer) << c.selection.toStdString();
    EXPECT_EQ(lookup.boxes.value("free1"), c.free1);
    EXPECT_EQ(lookup.boxes.value("key0"), c.key0);
    EXPECT_EQ(lookup.boxes.value("key1"), c.key1);
    EXPECT_EQ(lookup.tab, c.tab);
  }
}

TEST_F(WordBankQueryTest, TheLastStepThatRanGivesTheAnswer) {
  input.selection = "decision";
  App().windows.InputStyleOn = true;
  // Both steps run; the Chinese step finds nothing and answers last.
  EXPECT_EQ(PrepareWordBankQuery("", "no chinese"), "");
  EXPECT_EQ(lookup.boxes.value("free1"), "decision");
  EXPECT_EQ(PrepareWordBankQuery("OTHER", QStringLiteral(u"蘋果")), "");
  // The lookup is not reset between the two queries, so this shows that neither of them wrote the
  // box, not even with an empty text.
  EXPECT_FALSE(lookup.boxes.contains("free0"));
}

}  // namespace
}  // namespace vm
