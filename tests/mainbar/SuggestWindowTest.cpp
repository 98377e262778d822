/*
 * Drives the real suggestion pop-up and reads its pages back by script, to check rows, sizes,
 * tabs, place and the look-up that a choice starts. A list enters through ShowSuggest with its
 * kind and origin and becomes radio rows in tab 0 or 1; a chosen row then goes on to the
 * collocation look-up, where FakeLookup logs the calls. Choices made in a page, fades and
 * unloading may finish after the call that starts them, so the tests wait for their results.
 */
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>

#include "checking/bar/CollocationLookup.h"
#include "checking/bar/SuggestChoice.h"
#include "checking/bar/SuggestPage.h"
#include "checking/bar/SuggestPlace.h"
#include "checking/ui/frmSuggest.h"
#include "platform/Cp950.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/mainbar/FakeLookup.h"
#include "tests/mainbar/MainBarFixture.h"

namespace vm::test {
namespace {

class SuggestWindowTest : public MainBarTest {
 protected:
  void SetUp() override {
    MainBarTest::SetUp();
    SetCollocationLookup(&lookup_);
  }
  void TearDown() override {
    // Taken back while lookup_ still exists, so that no pointer to it outlives the fixture.
    SetCollocationLookup(nullptr);
    MainBarTest::TearDown();
  }
  static frmSuggest& Pop() { return SuggestWindow(); }

  // Joins n items made from a pattern. Each "%1" in it takes the number, so Items(2, "v%1||w%1")
  // gives "v0||w0,v1||w1".
  static QString Items(int n, const char* item) {
    QStringList items;
    for (int i = 0; i < n; ++i) items << QString::fromUtf8(item).arg(i);
    return items.join(",");
  }
  // Asks for the control's state within the pop-up, which doesn't depend on the pop-up itself
  // being on the screen.
  static bool Shows(QWidget* control) { return control->isVisibleTo(&Pop()); }

  FakeLookup lookup_;
};

TEST_F(SuggestWindowTest, PagesAreNoWiderThanTheTitleStrip) {
  Pop().ShowWindow();
  // Twelve rows ask for 420 * 12 + 2150 = 7190 twips, above the limit of 6750, so the widths are
  // checked with the window at its tallest.
  Pop().ShowSuggest("SYN", Items(12, "v%1||w%1"), SuggestListOrigin::WebEngine);
  const QWidget* title = Pop().findChild<QWidget*>("picBackground");
  ASSERT_TRUE(title);
  // The window is as wide as its pages; the title strip spans it whole.
  EXPECT_LE(Pop().width(), title->width());
  EXPECT_GE(Pop().width(), title->width() - 1);
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab);
    EXPECT_EQ(Pop().webMain(tab)->x(), 0);
    EXPECT_EQ(Pop().webMain(tab)->width(), Pop().width());
  }
}

TEST_F(SuggestWindowTest, ListsFillTheirTabAndOnlyEverGrowTheWindowUpToItsLimit) {
  Pop().ShowWindow();
  EXPECT_TRUE(App().windows.SuggestOpen);
  EXPECT_DOUBLE_EQ(HeightTwips(&Pop()), 5670);
  // 5380 / 15 is about 358.7, rounded up to 359 pixels, and 359 * 15 = 5385.
  EXPECT_DOUBLE_EQ(WidthTwips(&Pop()), 5385);  // 5380 twips, in whole pixels

  const QString listFile = App().env.EngineFolder + "tmp3.txt";
  ASSERT_TRUE(WriteFileAtomic(listFile,
                              ToCp950(QString::fromUtf8("w1 名詞 + 動詞\r\nw2 動詞 + 副詞\r\n"))));
  const SuggestListOrigin web = SuggestListOrigin::WebEngine;
  struct Step {
    const char* kind;
    QString list;
    SuggestListOrigin origin;
    int tab;
    int rows;
    double height;
  };
  // The steps share one open window, so their order matters. Eight rows ask for 5510 twips and
  // leave the height at 5670, nine raise it to 5930, twelve ask for 7190 and are cut to 6750, and
  // the single row after them doesn't shrink it again.
  const Step steps[] = {
      {"COL", "", web, 0, 0, 5670},
      {"COL", Items(8, "w%1 名詞 + 動詞"), web, 0, 8, 5670},
      {"SYN", Items(9, "v%1||w%1"), web, 1, 9, 420 * 9 + 2150},
      {"COL", Items(12, "w%1 名詞 + 動詞"), web, 0, 12, 6750},
      {"SYN", "a||b", web, 1, 1, 6750},
      // A web engine's list that names the file is only text.
      {"SYN", listFile, web, 1, 0, 6750},
      {"COL", listFile, web, 0, 1, 6750},
      // A list file of the local engine holds collocations, whatever the kind.
      {"SYN", listFile, SuggestListOrigin::LocalEngine, 1, 2, 6750},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.kind) + " " + std::to_string(s.rows));
    Pop().ShowSuggest(s.kind, s.list, s.origin);
    // The file outlives the steps of the web engine and is gone after that of the local engine,
    // which therefore has to come last.
    EXPECT_EQ(QFile::exists(listFile), s.origin == web);
    EXPECT_EQ(SuggestRadios(s.tab), s.rows);
    EXPECT_TRUE(Shows(Pop().picTab(s.tab)));
    EXPECT_NEAR(HeightTwips(&Pop()), s.height, 15);
    // The OK picture is always there.
    EXPECT_EQ(SuggestScript(s.tab, "document.getElementById('btnOK') != null"), "true");
  }
  EXPECT_FALSE(QFile::exists(listFile));
  // Row ids count from 1. The second line of the file got a collocation value although the kind
  // passed was SYN.
  EXPECT_EQ(SuggestScript(1, "document.getElementById('suggest2').value"), "w2,CVM");
  // The pages fill the window less its title and margins.
  EXPECT_EQ(Pop().webMain(0)->height(), 450 - 41);
}

TEST_F(SuggestWindowTest, LabelsAndValuesReachThePageAsTheyStand) {
  Pop().ShowWindow();
  // The part before "||" becomes the value and the part after it the label; both hold quotes,
  // ampersands and tags that would upset a page written without escaping.
  Pop().ShowSuggest("SYN", "it's <b>&amp;||<i>it's</i> & \"co\"", SuggestListOrigin::WebEngine);
  EXPECT_EQ(SuggestScript(1, "document.getElementById('suggest1').value"), "it's <b>&amp;");
  EXPECT_EQ(SuggestScript(1, "document.querySelector('a').innerText"), "<i>it's</i> & \"co\"");
  // No i or b element exists, so the tags in the list stayed text.
  EXPECT_EQ(SuggestScript(1, "document.querySelectorAll('i, b').length"), "0");
}

TEST_F(SuggestWindowTest, ChoosingARowRunsTheLookUpOfItsTab) {
  Pop().ShowWindow();
  // 名詞 + 副詞 has no code, so the first row has an empty value; the second carries "speak,CVM".
  Pop().ShowSuggest("COL", QString::fromUtf8("odd 名詞 + 副詞,speak 動詞 + 副詞"),
                    SuggestListOrigin::WebEngine);
  Pop().ShowSuggest("SYN", "talk||talk (speak)", SuggestListOrigin::WebEngine);

  // The OK picture with no row selected, and a row without a value: nothing.
  SuggestScript(0, "getSelect(); selectOptGo('suggest1');");
  // A double-click chooses at once; OK chooses the selected row.
  SuggestScript(0, "selectOpt('suggest2'); getSelect();");
  // Six calls make up one whole collocation choice. The exact comparison that follows also shows
  // that the first script started nothing, since its calls would have come first.
  ASSERT_TRUE(WaitUntil([this] { return lookup_.calls.size() >= 6; }, kLimitMs));
  EXPECT_EQ(lookup_.calls, (QStringList{"lookup speak,CVM", "show", "tab 2", "keyword 0 speak",
                                        "word 1", "partner 1"}));
  EXPECT_EQ(App().handoff.WordBankMode, "collo");

  // Emptied so that the next wait can't be met by the calls of the first choice.
  lookup_.calls.clear();
  SuggestScript(1, "selectOptGo('suggest1');");
  ASSERT_TRUE(WaitUntil([this] { return !lookup_.calls.isEmpty(); }, kLimitMs));
  // A similar word goes to the look-up as its bare value, without the show, tab and part of speech
  // calls of a collocation.
  EXPECT_EQ(lookup_.calls, QStringList{"lookup talk"});
  EXPECT_EQ(App().handoff.WordBankMode, "similar_2");
  EXPECT_TRUE(Shows(Pop().picTab(1)));
}

TEST_F(SuggestWindowTest, EachCodeSelectsItsPartsOfSpeech) {
  struct Case {
    const char* value;
    QStringList after;  // the calls after show and tab 2
  };
  // Word and partner numbers belong to separate lists: 副詞 is partner 1 for both CVM and CJM, while
  // their words are 1 and 2. An unknown code or none sets the keyword only, yet the look-up still
  // gets the value unchanged.
  const Case cases[] = {
      {"decision,CNV", {"keyword 0 decision", "word 0", "partner 0"}},
      {"idea,CNJ", {"keyword 0 idea", "word 0", "partner 2"}},
      {"interest,CNP", {"keyword 0 interest", "word 0", "partner 3"}},
      {"speak,CVM", {"keyword 0 speak", "word 1", "partner 1"}},
      {"happy,CJM", {"keyword 0 happy", "word 2", "partner 1"}},
      {"happy,XYZ", {"keyword 0 happy"}},
      {"happy", {"keyword 0 happy"}},
  };
  for (const Case& c : cases) {
    lookup_.calls.clear();
    // Calls the choice directly instead of through a page, so the log can be compared without
    // waiting.
    EXPECT_TRUE(ChooseSuggestion(0, QString("cmd:suggest:") + c.value));
    EXPECT_EQ(lookup_.calls, QStringList({QString("lookup ") + c.value, "show", "tab 2"}) + c.after)
        << c.value;
  }
  lookup_.calls.clear();
  // A link without the suggest prefix is refused with false and starts no call.
  EXPECT_FALSE(ChooseSuggestion(0, "cmd:show:12"));
  EXPECT_TRUE(lookup_.calls.isEmpty());
}

TEST_F(SuggestWindowTest, TabsCloseAndTheNextShowLoadsAfresh) {
  Pop().ShowWindow();
  EXPECT_EQ(Pop().ChosenTab(), 0);
  EXPECT_EQ(Pop().lblTab(0)->text(), QString::fromUtf8("搭配詞"));
  EXPECT_EQ(Pop().lblTab(1)->text(), QString::fromUtf8("近似詞"));
  // A third of the free space from the top-left, from the design size.
  EXPECT_NEAR(LeftTwips(&Pop()), (ScreenWidthTwips() - 9285) / 3, 15);
  EXPECT_NEAR(TopTwips(&Pop()), (ScreenHeightTwips() - 5670) / 3, 15);
  ASSERT_TRUE(WaitUntil([] { return Pop().Fade().fadeInDone(); }, kLimitMs));
  EXPECT_EQ(Pop().Fade().current(), App().windows.FormAlphaMax);

  // Only the similar words came: their tab is the one in front.
  Pop().HideTabs();
  // With both tabs hidden beforehand, the list shows just its own tab and brings it to the front;
  // tab 0 stays hidden.
  Pop().ShowSuggest("SYN", "a||b", SuggestListOrigin::WebEngine);
  EXPECT_FALSE(Shows(Pop().picTab(0)));
  EXPECT_EQ(Pop().ChosenTab(), 1);
  EXPECT_TRUE(Shows(Pop().webMain(1)));
  EXPECT_FALSE(Shows(Pop().webMain(0)));

  Pop().picTab_Click(0);
  EXPECT_TRUE(Shows(Pop().webMain(0)));
  EXPECT_FALSE(Shows(Pop().webMain(1)));
  EXPECT_EQ(Pop().lblTab(0)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(Pop().lblTab(1)->palette().color(QPalette::WindowText), QColor(255, 255, 255));

  // Grows the window to its limit first, so that 5670 after reopening shows that the old height
  // wasn't kept.
  Pop().ShowSuggest("COL", Items(12, "w%1 名詞 + 動詞"), SuggestListOrigin::WebEngine);
  Pop().imgClose_Click();
  EXPECT_FALSE(App().windows.SuggestOpen);
  // SuggestOpen is already false when the click returns, but the unloading may follow later.
  ASSERT_TRUE(WaitUntil([] { return !Pop().IsLoaded(); }, kLimitMs));
  EXPECT_FALSE(Pop().isVisible());

  Pop().ShowWindow();
  EXPECT_TRUE(App().windows.SuggestOpen);
  EXPECT_DOUBLE_EQ(HeightTwips(&Pop()), 5670);
  EXPECT_TRUE(Shows(Pop().picTab(0)));
  EXPECT_EQ(Pop().ChosenTab(), 0);
}

// The pop-up opens beside the result page, never over the checked sentence
// and its verdict on the page's first lines; the browser window coming in
// front at the next check leaves it in sight.
TEST_F(SuggestWindowTest, PopUpOpensBesideTheResultPageNotOverItsFirstLines) {
  frmBrowser().GoWritePage("<html><body><p>It are a pen.</p></body></html>", 2);
  Pop().ShowWindow();
  Pop().ShowSuggest("COL", Items(3, "w%1 名詞 + 動詞"), SuggestListOrigin::WebEngine);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect page = frmBrowser().frameGeometry();
  // Three rows ask for only 3410 twips, so the pop-up keeps its opening height; the place is still
  // worked out for the tallest one, leaving room to grow.
  EXPECT_EQ(Pop().pos(), SuggestPlace(screen, page, Pop().frameGeometry().size(),
                                      vm::suggest::kMaxHeightPixels));
  const QRect firstLines(page.topLeft(), QSize(page.width(), 250));
  // Cutting the strip to the screen leaves out any part of the page that lies beyond its edge.
  EXPECT_FALSE(Pop().frameGeometry().intersects(firstLines & screen));

  // The next check: the page comes in front, then its suggestions.
  frmBrowser().GoWritePage("<html><body><p>It is a pen.</p></body></html>", 2);
  // The pop-up is still open here, so this checks a repeated ShowWindow, against the strip taken
  // from the first page.
  Pop().ShowWindow();
  EXPECT_FALSE(Pop().frameGeometry().intersects(firstLines & screen));
  EXPECT_TRUE(screen.contains(Pop().frameGeometry()));
}

}  // namespace
}  // namespace vm::test
