#include <QVariant>

#include "checking/ui/frmMain.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "records/ui/ErrorStatisticsInstall.h"
#include "records/ui/frmErrList.h"
#include "records/ui/frmErrSentence.h"
#include "startup/AppState.h"
#include "startup/browser/PageScripts.h"
#include "startup/skin/Twips.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "tests/errstats/ErrStatsFixture.h"
#include "tests/support/AtTheEnd.h"

namespace vm::test {
namespace {

// The windows' pages go before the application object ends, as when the
// program quits.
const bool kReleaseWindows = AtTheEnd([] {
  ReleaseErrListWindow();
  ReleaseErrSentenceWindow();
});

// Message boxes answered by script, noting where the main bar stood while
// the wait box was up.
class BarWatchingPrompts : public ScriptedPrompts {
 public:
  void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                      const QString& captionKind) override {
    barLeftDuringWait = LeftTwips(&MainBar());
    ScriptedPrompts::ProgressMsgBox(id, icon, buttons, captionKind);
  }
  double barLeftDuringWait = 0;
};

// An error code that holds every character a page or a link could trip on.
const QString kOddCode = QStringLiteral("Z'%\"_1");

class ErrStatsWindowTest : public ErrStatsTest {
 protected:
  void SetUp() override {
    ErrStatsTest::SetUp();
    SetPromptHost(&watching_);
    ErrListWindow().Unload();
    ErrSentenceWindow().Unload();
    AddCategory("AR", QString::fromUtf8("冠詞錯誤"));
    AddCategory("CP", QString::fromUtf8("大小寫錯誤"));
    AddCategory("Z'", "odd <category>");
    AddCode("AR001", QString::fromUtf8("母音前用 an"));
    AddCode("AR002", QVariant());
    AddCode("CP001", "capital");
    AddCode(kOddCode, "<i>odd</i>");
    AddSentence("AR001", QString::fromUtf8("I ate *a* apple."));
    AddSentence("AR001", "It was *a* hour.");
    AddSentence("AR001", "A deleted one.", "D");
    AddSentence("AR002", "*An* book.");
    AddSentence(kOddCode, "The odd one.");
  }
  void TearDown() override {
    ErrListWindow().Unload();
    ErrSentenceWindow().Unload();
    MainBar().SetMenuWindows({});
    ErrStatsTest::TearDown();
  }

  static frmErrList& List() { return ErrListWindow(); }
  static frmErrSentence& Sentences() { return ErrSentenceWindow(); }

  static QString Run(BrowserControl* page, const QString& script) {
    const std::optional<QVariant> answer = page->RunScriptAndWait(script);
    return answer ? answer->toString() : QStringLiteral("<no answer>");
  }
  // The element of the statistics page with that id, as a script expression.
  static QString Element(const QString& id) {
    return "document.getElementById(" + JsStringLiteral(id) + ")";
  }
  static QString ListScript(const QString& script) { return Run(List().webHtml(), script); }
  static void ClickCode(const QString& code, const QString& event = "click") {
    ListScript(Element("td_" + code) +
               ".getElementsByTagName('a')[0].dispatchEvent(new MouseEvent('" + event +
               "', {bubbles: true}))");
  }
  static QString SentencePageText() {
    return Run(Sentences().webMain(), "document.body ? document.body.innerText : ''");
  }
  static bool SentencePageShows(const QString& text) {
    return WaitUntil([&] { return SentencePageText().contains(text); }, kLimitMs);
  }

  BarWatchingPrompts watching_;
};

TEST_F(ErrStatsWindowTest, StatisticsAreBuiltWithTheBarParkedUnderTheWaitBox) {
  SetLeftTwips(&MainBar(), 3000);
  List().GetHtmlListAllErrType();

  EXPECT_EQ(watching_.progress, QStringList({"3005"}));
  EXPECT_EQ(watching_.closed, 1);
  EXPECT_NEAR(watching_.barLeftDuringWait, -20000, 15);  // whole pixels
  EXPECT_DOUBLE_EQ(LeftTwips(&MainBar()), 3000);
  EXPECT_TRUE(App().windows.ErrListOpen);
  EXPECT_FALSE(List().isVisible());  // the caller shows it

  // Categories without sentences are left out; every code with sentences
  // shows its outline ("Null" for none) and its count, deleted rows left out.
  EXPECT_EQ(ListScript("document.querySelectorAll(\"table[id^='div']\").length"), "2");
  EXPECT_EQ(ListScript(Element("divCP") + " === null"), "true");
  EXPECT_EQ(ListScript(Element("imgoffAR") + ".parentNode.innerText").simplified(),
            QString::fromUtf8("冠詞錯誤 3"));
  EXPECT_EQ(ListScript(Element("td_AR001") + ".innerText").simplified(),
            QString::fromUtf8("母音前用 an 2"));
  EXPECT_EQ(ListScript(Element("td_AR002") + ".innerText").simplified(), "Null 1");
  EXPECT_EQ(ListScript(Element("td_" + kOddCode) + ".innerText").simplified(), "<i>odd</i> 1");
  EXPECT_EQ(ListScript(Element("imgoffZ'") + ".parentNode.innerText").simplified(),
            "odd <category> 1");
  EXPECT_EQ(ListScript(Element("divAR") + ".style.display"), "none");

  List().ShowWindow();
  EXPECT_TRUE(List().isVisible());
}

TEST_F(ErrStatsWindowTest, LinksChooseOrClearACodeAndOpenItsSentences) {
  List().GetHtmlListAllErrType();
  List().ShowWindow();

  // The list button without a chosen code.
  List().picButtons_Click(0);
  EXPECT_EQ(watching_.shown, QStringList({"22"}));

  // A click chooses a code and highlights its cell.
  ClickCode("AR001");
  ASSERT_TRUE(WaitUntil([] { return List().SelectedErrCode() == "AR001"; }, kLimitMs));
  EXPECT_EQ(ListScript(Element("td_AR001") + ".style.backgroundColor"), "rgb(0, 0, 0)");

  // A click on the category opens its codes and clears the choice.
  ListScript(Element("imgoffAR") + ".parentNode.click()");
  ASSERT_TRUE(WaitUntil([] { return List().SelectedErrCode().isEmpty(); }, kLimitMs));
  EXPECT_TRUE(WaitUntil([] { return ListScript(Element("divAR") + ".style.display") == "inline"; },
                        kLimitMs));
  EXPECT_EQ(ListScript(Element("imgonAR") + ".style.display"), "inline");
  EXPECT_EQ(ListScript(Element("td_AR001") + ".style.backgroundColor"), "rgb(88, 88, 88)");
  List().picButtons_Click(0);
  EXPECT_EQ(watching_.shown, QStringList({"22", "22"}));

  // The list button opens the chosen code's sentences; the code comes back
  // from the page exactly as the catalogue holds it.
  ClickCode(kOddCode);
  ASSERT_TRUE(WaitUntil([] { return List().SelectedErrCode() == kOddCode; }, kLimitMs));
  List().picButtons_Click(0);
  ASSERT_TRUE(WaitUntil([] { return Sentences().isVisible(); }, kLimitMs));
  EXPECT_TRUE(App().windows.ErrSentenceOpen);
  EXPECT_TRUE(SentencePageShows("The odd one."));

  // A double click opens another code's sentences in the same window.
  ClickCode("AR001", "dblclick");
  ASSERT_TRUE(SentencePageShows("It was a hour."));
  EXPECT_EQ(SentencePageText().simplified(), "I ate a apple. It was a hour.");

  // Links of pages the program did not write do nothing.
  List().webHtml_BeforeNavigate2("rem:errcode:AR002", false);
  EXPECT_EQ(List().SelectedErrCode(), kOddCode);
}

TEST_F(ErrStatsWindowTest, TheMenuBuildsTheStatisticsAfreshEveryTime) {
  InstallErrorStatistics();
  MainBar().imgMenu_Click(3);
  EXPECT_TRUE(List().isVisible());
  EXPECT_TRUE(App().windows.ErrListOpen);
  List().webHtml_BeforeNavigate2("rem:errcode:AR001", true);

  AddSentence("AR002", "Another *a* sentence.");
  MainBar().imgMenu_Click(3);
  EXPECT_TRUE(List().isVisible());
  EXPECT_EQ(List().SelectedErrCode(), "");
  EXPECT_EQ(watching_.progress, QStringList({"3005", "3005"}));
  EXPECT_EQ(ListScript(Element("td_AR002") + ".innerText").simplified(), "Null 2");

  // A window fading out after its close box is built and shown afresh.
  List().closeForm();
  EXPECT_FALSE(App().windows.ErrListOpen);
  MainBar().imgMenu_Click(3);
  EXPECT_TRUE(App().windows.ErrListOpen);
  ASSERT_TRUE(WaitUntil([] { return !List().FadeRunning(); }, kLimitMs));
  EXPECT_TRUE(List().isVisible());
}

TEST_F(ErrStatsWindowTest, SentencePageIsNoWiderThanTheTitleStrip) {
  Sentences().ShowErrSentence("vb001");
  Sentences().ShowWindow();
  const QWidget* title = Sentences().findChild<QWidget*>("picBackground");
  ASSERT_TRUE(title);
  // The window is as wide as its title strip, and the page fills it.
  EXPECT_EQ(Sentences().width(), title->width());
  EXPECT_EQ(Sentences().webMain()->x(), 0);
  EXPECT_EQ(Sentences().webMain()->width(), title->width());
}

TEST_F(ErrStatsWindowTest, SentenceWindowShowsMarksAndKeepsItsSizeWithinItsLimits) {
  AddSentence("VB001", ToStoredText("  He *go* to school, isn't he?  "));
  AddSentence("VB001", "She *have* <b>two</b>");
  Sentences().ShowErrSentence("vb001");
  Sentences().ShowWindow();
  ASSERT_TRUE(SentencePageShows("He go"));

  const QString paragraphs = Run(Sentences().webMain(),
                                 "Array.from(document.querySelectorAll('p[style]')).map(function(p)"
                                 "{ return p.innerText; }).join('|')");
  EXPECT_EQ(paragraphs, QString::fromUtf8("He go to school, isn\u2019t he?|She have <b>two</b>"));
  EXPECT_EQ(Run(Sentences().webMain(),
                "Array.from(document.querySelectorAll('span')).map(function(s)"
                "{ return s.innerText; }).join('|')"),
            "go|have");

  const QSize design = Sentences().size();
  EXPECT_EQ(design, PixelSize(7260, 7050));
  const struct {
    int height;
    int shown;
  } heights[] = {{2000, 650}, {100, design.height()}, {600, 600}};
  for (const auto& h : heights) {
    Sentences().resize(1000, h.height);
    EXPECT_EQ(Sentences().size(), QSize(design.width(), h.shown)) << h.height;
    EXPECT_EQ(Sentences().webMain()->size(), QSize(design.width(), h.shown - 31 - 10));
  }

  Sentences().closeForm();
  EXPECT_FALSE(App().windows.ErrSentenceOpen);
  ASSERT_TRUE(WaitUntil([] { return !Sentences().IsLoaded(); }, kLimitMs));
  EXPECT_FALSE(Sentences().isVisible());
}

}  // namespace
}  // namespace vm::test
