#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <unistd.h>

#include "checking/EngineAnswer.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/browser/LocalPageServer.h"
#include "tests/mainbar/MainBarFixture.h"
#include "tests/requests/SilentListener.h"

namespace vm::test {
namespace {

// The stand-in engine runs under a name of its own in the scratch engine
// folder, so no engine of anybody else, nor of a test running beside this
// one, is ever ended by the bar.
const QString kEngineName = QStringLiteral("lxm%1m").arg(::getpid());

// The text of a browser control's page, once it shows an address that
// begins with `address` and holds `text`; empty when it never does.
QString PageText(BrowserControl* control, const QString& address, const QString& text) {
  QString shown;
  WaitUntil(
      [&] {
        if (!control->LocationUrl().toString().startsWith(address)) return false;
        const std::optional<QVariant> body =
            control->RunScriptAndWait("document.body ? document.body.innerText : ''", 1000);
        shown = body ? body->toString() : QString();
        return shown.contains(text);
      },
      kLimitMs);
  return shown;
}

class MainBarEndToEndTest : public MainBarTest {
 protected:
  void SetUp() override {
    MainBarTest::SetUp();
    standin::ServerSettings settings;
    settings.clientKey = "c2key";
    server_ = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(server_->Start(0));
    Environment& env = App().env;
    env.ClientKey = "c2key";
    env.ServerUrlRoot = server_->Root();
    env.WebEnginePublisherRoot = server_->Root();
    env.WebSiteRoot = server_->Root();
    const std::optional<QByteArray> engine = ReadFileBytes(QStringLiteral(LEXOMIR2_PROGRAM));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(WriteFileAtomic(env.EngineFolder + kEngineName, *engine, 0700));
    Bar().Check().LocalClient().SetEngineProgram(kEngineName);
  }
  void TearDown() override {
    MainBarTest::TearDown();
    server_.reset();
  }

  std::unique_ptr<standin::LocalServer> server_;
};

TEST_F(MainBarEndToEndTest, SentenceTypedAndEnteredIsStoredColouredExplainedAndSuggested) {
  struct Case {
    const char* engine;
    bool web;
    const char* sentence;
    const char* word;
    const char* table;
    quint32 colour;
    const char* pageAddress;  // under the server's root
    const char* pageText;     // something the result page shows
    int collocations;
    bool similarWords;
  };
  const Case cases[] = {
      {"web, correct", true, "They work hard every day.", "PASS", "oksentence", kCorrectColour,
       "engine_result/", "work", 1, true},
      {"web, wrong", true, "He go to school every day.", "ERRS", "errsentence", kMistakeColour,
       "engine_result/", "go", 0, false},
      {"local, correct", false, "It was an important decision.", "PASS", "oksentence",
       kCorrectColour, "p_decode.asp", "decision", 3, false},
  };
  LoadBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    App().env.UseWebEngine = c.web;
    prompts_ = ScriptedPrompts();
    SuggestWindow().Unload();
    Exec("DELETE FROM oksentence");
    Exec("DELETE FROM errsentence");

    Bar().FocusInput();
    ASSERT_TRUE(WaitUntil([] { return App().windows.InputHasFocus; }, kLimitMs));
    QTest::keyClicks(Bar().txtInput(), c.sentence);
    QTest::keyClick(Bar().txtInput(), Qt::Key_Return);

    EXPECT_EQ(App().handoff.EngineResult, c.word);
    EXPECT_EQ(Rows(c.table), 1);
    EXPECT_EQ(SetupKey("NeedSync"), "Y");
    // The sentence stays in the box in the colour of its result; the box
    // has given the focus away and the bar takes clicks again.
    EXPECT_EQ(Bar().txtInput()->Text(), c.sentence);
    QTextCursor cursor(Bar().txtInput()->document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color().rgb() & 0xFFFFFFu, c.colour);
    EXPECT_TRUE(Bar().isEnabled());
    EXPECT_FALSE(App().windows.InputHasFocus);
    EXPECT_TRUE(prompts_.shown.isEmpty());
    EXPECT_EQ(prompts_.progress, QStringList{"3000"});
    EXPECT_FALSE(prompts_.progressOpen);

    // The result page in the browser window's second tab.
    EXPECT_TRUE(PageText(frmBrowser().webOther(), server_->Root() + c.pageAddress, c.pageText)
                    .contains(c.pageText));
    EXPECT_TRUE(App().windows.BrowserOpen);
    if (!c.web) {
      // The browser posted the scrambled page as a form, field by field.
      const std::optional<standin::FormRequest> decode = server_->LastReceived("p_decode.asp");
      ASSERT_TRUE(decode);
      EXPECT_EQ(decode->method, "POST");
      EXPECT_EQ(decode->contentType, "application/x-www-form-urlencoded");
      QStringList names;
      for (const standin::FormField& field : decode->fields) names << field.first;
      EXPECT_EQ(names, QStringList({"key", "pno", "code"}));
      EXPECT_EQ(decode->Value("key"), "c2key");
      EXPECT_EQ(decode->Value("pno"), App().account.UserPno);
    }

    // The pop-up offers what the engine found: collocations in its first
    // tab, similar words (the web engine's) in its second.
    EXPECT_EQ(App().windows.SuggestOpen, c.collocations > 0);
    if (c.collocations > 0) {
      EXPECT_TRUE(SuggestWindow().isVisible());
      EXPECT_EQ(SuggestRadios(0), c.collocations);
    }
    if (c.similarWords) {
      EXPECT_TRUE(SuggestWindow().picTab(1)->isVisibleTo(&SuggestWindow()));
      EXPECT_GT(SuggestRadios(1), 0);
    }

    Bar().txtInput()->SetText("");
  }
}

// A server page whose script asks for alert, confirm and prompt boxes
// without end: no box holds the program, the first alert's text shows once
// in the browser window's status line, and the bar still takes a sentence.
TEST_F(MainBarEndToEndTest, PageScriptsAskingForBoxesWithoutEndNeverHoldTheBar) {
  LocalPageServer site;
  site.SetPage("/_htmls/VLM_manual.htm",
               "<html><body><script>let n = 0;"
               "for (;;) { alert('alert ' + n++); confirm('sure?'); prompt('name?'); }"
               "</script></body></html>");
  App().env.WebSiteRoot = site.Root();
  LoadBar();
  QSignalSpy status(frmBrowser().webMain(), &BrowserControl::StatusTextChanged);
  auto alertsTold = [&status] {
    int told = 0;
    for (const QList<QVariant>& args : status) told += args[0].toString().startsWith("alert");
    return told;
  };
  BrowserGoNavigate(site.Root() + "_htmls/VLM_manual.htm", 1);
  ASSERT_TRUE(WaitUntil([&] { return alertsTold() > 0; }, kLimitMs));
  EXPECT_EQ(frmBrowser().StatusText(), "alert 0");

  App().env.UseWebEngine = false;
  Bar().FocusInput();
  ASSERT_TRUE(WaitUntil([] { return App().windows.InputHasFocus; }, kLimitMs));
  QTest::keyClicks(Bar().txtInput(), "It was an important decision.");
  QTest::keyClick(Bar().txtInput(), Qt::Key_Return);
  EXPECT_EQ(App().handoff.EngineResult, "PASS");
  EXPECT_EQ(Rows("oksentence"), 1);
  EXPECT_TRUE(Bar().isEnabled());
  EXPECT_EQ(alertsTold(), 1);  // the page has gone on asking all along
}

TEST_F(MainBarEndToEndTest, LocalCheckIsStoredAndTheBarReleasedWhileItsPageNeverComes) {
  // The decode page's server takes the connection and never answers.
  SilentListener hanging;
  App().env.ServerUrlRoot = hanging.Root();
  App().env.UseWebEngine = false;
  LoadBar();
  Bar().FocusInput();
  ASSERT_TRUE(WaitUntil([] { return App().windows.InputHasFocus; }, kLimitMs));
  QTest::keyClicks(Bar().txtInput(), "He go to school every day.");
  QTest::keyClick(Bar().txtInput(), Qt::Key_Return);

  EXPECT_EQ(App().handoff.EngineResult, "ERRS");
  EXPECT_EQ(Rows("errsentence"), 1);
  EXPECT_EQ(SetupKey("NeedSync"), "Y");
  EXPECT_TRUE(Bar().isEnabled());
  EXPECT_FALSE(prompts_.progressOpen);
  // The second tab waits for the page.
  EXPECT_EQ(frmBrowser().SelectedTab(), 1);
  EXPECT_TRUE(WaitUntil([] { return frmBrowser().webOther()->page()->isLoading(); }, kLimitMs));
}

}  // namespace
}  // namespace vm::test
