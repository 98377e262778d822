/*
 * Drives the collocation look-up window through its controls while the fixture's local server
 * answers, then checks what the window shows, asks and saves. The look-up and browser windows come
 * from free functions and are not owned by a test, so TearDown has to unload them. A search click
 * ends in a request that LastQuery() reads back from the server's log; an examples click ends in
 * an address that lands in opened_. Tests call Form_Activate() themselves where the choice of tab
 * matters.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "checking/bar/CollocationLookup.h"
#include "checking/bar/SuggestChoice.h"
#include "checking/ui/frmMain.h"
#include "platform/Cp950.h"
#include "platform/WaitUntil.h"
#include "records/lookup/WebSourceLists.h"
#include "records/ui/LookupInstall.h"
#include "records/ui/frmCollocation.h"
#include "startup/AppState.h"
#include "startup/skin/WordBankQuery.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/lookup/LookupFixture.h"
#include "tests/support/AtTheEnd.h"

namespace vm::test {
namespace {

// Upper bound for each wait on the window to unload after closeForm().
constexpr int kLimitMs = 20000;

// The windows holding browser pages go before the application object ends.
const bool kReleaseWindows = AtTheEnd([] {
  ReleaseCollocationWindow();
  ReleaseBrowserWindow();
});

// Runs with the word bank set to the web engine, so look-ups reach server_ and no local program
// has to be installed.
class CollocationWindowTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    App().env.UseWebEngineWbank = true;
    // Text left in the main bar would flow into the boxes when the window loads, so each test
    // starts with none.
    MainBar().SetInputText(QString());
    InstallLookupWindow();
    // The opener captures this test object while the window lives on, so each SetUp must replace
    // it with its own.
    Win().SetAddressOpener([this](const QUrl& address) { opened_ << address; });
  }
  // The windows are unloaded while the server and settings still exist, because the base TearDown
  // drops both. Enabling the window again keeps a look-up that stopped halfway from leaving it
  // greyed for the next test.
  void TearDown() override {
    Win().Unload();
    Win().setEnabled(true);
    frmBrowser().Unload();
    SetCollocationLookup(nullptr);
    SetWordBankLookup(nullptr);
    LookupTest::TearDown();
  }

  static frmCollocation& Win() { return CollocationWindow(); }
  // isVisibleTo() ignores whether the window itself is on screen, but a control on a hidden tab
  // page still counts as not shown.
  static bool Shows(QWidget* control) { return control->isVisibleTo(&Win()); }
  // Gives an empty string when no word-bank request has arrived, so comparing with a real query
  // then fails instead of crashing.
  QString LastQuery() const {
    const std::optional<standin::FormRequest> request =
        server_->LastReceived("p_passWebEngine_wbank.asp");
    return request ? request->Value("para") : QString();
  }
  static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

  QList<QUrl> opened_;
};

TEST_F(CollocationWindowTest, FirstActivationShowsTabZeroAndLaterOnesKeepTheTab) {
  Win().ShowWindow();
  Win().Form_Activate();
  EXPECT_TRUE(App().windows.CollocationOpen);
  EXPECT_EQ(Win().CurrentTab(), 0);
  EXPECT_TRUE(Shows(Win().picFormTabs(0)));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Shows(Win().picFormTabs(i))) << i;
  // The sites come from the server's list; the result controls wait for a list.
  EXPECT_EQ(Win().cboWebSource(0)->count(), 2);
  EXPECT_EQ(Win().cboWebSource(1)->count(), 3);
  EXPECT_EQ(Win().cboWebSource(2)->currentText(), "Cambridge Dictionary");
  EXPECT_FALSE(Shows(Win().cboCollect()));
  EXPECT_FALSE(Shows(Win().picButtons(2)));
  EXPECT_EQ(Win().lblMessage(1)->text(),
            QString::fromUtf8("輸入英文字串，幫您找出含此字串的例句..."));

  // A second activation must not run the first-time choice of tab again, or it would throw the
  // user back to tab 0.
  Click(Win().picTabs(3));
  Win().Form_Activate();
  EXPECT_EQ(Win().CurrentTab(), 3);
  EXPECT_TRUE(Shows(Win().picFormTabs(3)));
  EXPECT_FALSE(Shows(Win().picFormTabs(0)));
}

TEST_F(CollocationWindowTest, MainBarSelectionFillsTheBoxesAndChoosesTheTab) {
  struct Case {
    const char* text;
    int start;
    int length;
    const char* freeword1;
    const char* keyword;
    int tab;
  };
  // A single word, 8 characters from position 9, fills the free-text box and both keyword boxes
  // and opens tab 2. A phrase fills only the free-text box and opens tab 1. A Chinese selection
  // fills nothing and stays on tab 0.
  const Case cases[] = {
      {"It was a decision.", 9, 8, "decision", "decision", 2},
      {"make a decision", 0, 15, "make a decision", "", 1},
      {"我的決定", 2, 2, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The boxes and the tab are chosen on a fresh load, so the window of the previous case has to
    // go first.
    Win().Unload();
    MainBar().SetInputText(QString::fromUtf8(c.text));
    MainBar().SetInputSelection(c.start, c.length);
    Win().ShowWindow();
    Win().Form_Activate();
    EXPECT_EQ(Win().txtFreeword(1)->text(), QString::fromUtf8(c.freeword1));
    EXPECT_EQ(Win().txtKeyword(0)->text(), QString::fromUtf8(c.keyword));
    EXPECT_EQ(Win().txtKeyword(1)->text(), QString::fromUtf8(c.keyword));
    EXPECT_EQ(Win().CurrentTab(), c.tab);
    // Taking the selection over also clears it in the main bar.
    EXPECT_TRUE(MainBar().SelectedText().isEmpty());
  }
}

TEST_F(CollocationWindowTest, KeywordPartOfSpeechDecidesThePartnersOffered) {
  Win().ShowWindow();
  Win().picTabs_Click(2);
  Click(Win().optPara1(1));
  EXPECT_TRUE(Win().optPara1(1)->isChecked());
  // Word type 1 allows partner 1 alone, and the check moves there by itself.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Win().optPara2(i)->isEnabled(), i == 1) << i;
  EXPECT_TRUE(Win().optPara2(1)->isChecked());
  // A greyed partner does not react.
  Click(Win().optPara2(3));
  EXPECT_TRUE(Win().optPara2(1)->isChecked());

  Click(Win().optPara1(0));
  // Word type 0 allows the partners 0, 2 and 3. Partner 1, checked until now, becomes greyed, so
  // the check falls back to 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Win().optPara2(i)->isEnabled(), i != 1) << i;
  EXPECT_TRUE(Win().optPara2(0)->isChecked());
}

TEST_F(CollocationWindowTest, KeywordBoxesTakeTypedLettersOnlyButPastedPhrases) {
  Win().ShowWindow();
  Win().picTabs_Click(2);
  QLineEdit* box = Win().txtKeyword(0);
  box->setFocus();
  // The digit, space, hyphen and apostrophe are dropped one by one as typed, which leaves "abC".
  // Backspace must still get through the same filter.
  QTest::keyClicks(box, "ab1 -C'");
  EXPECT_EQ(box->text(), "abC");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "ab");
  // A paste skips the letter filter, so the spaces inside a phrase survive: "ab" and " make up"
  // give "ab make up".
  QApplication::clipboard()->setText(" make up");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "ab make up");
}

TEST_F(CollocationWindowTest, SearchButtonsAskTheWordBankAndTheListLeadsToExamples) {
  Win().ShowWindow();
  Win().picTabs_Click(2);
  // An empty keyword asks nothing.
  Win().txtKeyword(0)->setText("   ");
  // Blanks count as empty: the user gets prompt 25 and the server sees no request.
  Click(Win().picButtons(0));
  EXPECT_EQ(prompts_.shown, QStringList{"25"});
  EXPECT_EQ(server_->ReceivedCount("p_passWebEngine_wbank.asp"), 0);

  // The blanks around the keyword are trimmed before the query is built, so with partner 2 it
  // becomes "decision,CNJ".
  Win().txtKeyword(0)->setText(" decision ");
  Click(Win().optPara2(2));
  Click(Win().picButtons(0));
  EXPECT_EQ(LastQuery(), "decision,CNJ");
  EXPECT_EQ(Win().cboCollect()->count(), 3);
  const QList<QWidget*> results{Win().cboCollect(),   Win().imgArrow(),
                                Win().lblSourceCap(), Win().lblCollectMessage(),
                                Win().picButtons(2),  Win().cboWebSource(2)};
  for (QWidget* control : results)
    EXPECT_TRUE(Shows(control)) << control->objectName().toStdString();
  EXPECT_TRUE(Win().ArrowTimerRunning());
  EXPECT_TRUE(Win().isEnabled());
  EXPECT_EQ(Win().lblCollectMessage()->text(),
            QString::fromUtf8("查看含 [difficult decision] 的例句"));

  Win().cboCollect()->setCurrentIndex(1);
  // The handler is called directly, since the test does not rely on setCurrentIndex() alone to
  // refresh the message.
  Win().cboCollect_Click();
  EXPECT_EQ(Win().lblCollectMessage()->text(), QString::fromUtf8("查看含 [final decision] 的例句"));
  Win().cboWebSource(2)->setCurrentIndex(1);
  Click(Win().picButtons(2));
  ASSERT_EQ(opened_.size(), 1);
  // The chosen collocation goes into the site's address with its space percent-encoded.
  EXPECT_EQ(opened_[0].toString(QUrl::FullyEncoded), "https://ludwig.guru/s/final%20decision");

  // Similar words show in the browser window.
  Win().picTabs_Click(3);
  Win().txtKeyword(1)->setText("run");
  Click(Win().optPara3(1));
  Click(Win().picButtons(1));
  EXPECT_EQ(LastQuery(), "run,SV");
  EXPECT_TRUE(frmBrowser().isVisible());
  EXPECT_EQ(frmBrowser().SelectedTab(), 0);
  EXPECT_EQ(LoggedUses(), (QStringList{"collo", "collo", "similar"}));
}

TEST_F(CollocationWindowTest, ChosenCollocationOpensTheLookUpOnItsTabWithTheOptionsOfItsCode) {
  struct Case {
    const char* value;
    int word;
    int partner;
    int listed;
  };
  // The code after the comma sets the options. Its middle letter picks the word type (N 0, V 1, J
  // 2) and its last letter the partner (V 0, M 1, J 2, P 3), so "interest,CNP" checks word 0 and
  // partner 3.
  const Case cases[] = {
      {"decision,CNV", 0, 0, 3}, {"decision,CNJ", 0, 2, 3}, {"interest,CNP", 0, 3, 2},
      {"run,CVM", 1, 1, 3},      {"happy,CJM", 2, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // With the window unloaded, the choice itself has to load it, fill it and bring up tab 2.
    Win().Unload();
    ASSERT_TRUE(ChooseSuggestion(0, QString("cmd:suggest:") + c.value));
    EXPECT_EQ(LastQuery(), c.value);
    EXPECT_TRUE(Win().isVisible());
    EXPECT_EQ(Win().CurrentTab(), 2);
    EXPECT_EQ(Win().txtKeyword(0)->text(), QString(c.value).section(',', 0, 0));
    EXPECT_TRUE(Win().optPara1(c.word)->isChecked());
    EXPECT_TRUE(Win().optPara2(c.partner)->isChecked());
    EXPECT_EQ(Win().cboCollect()->count(), c.listed);
  }

  // A chosen similar word is looked up as it stands and shown in the
  // browser window; the look-up window stays as it is.
  Win().Unload();
  ASSERT_TRUE(ChooseSuggestion(1, "cmd:suggest:decision"));
  EXPECT_EQ(LastQuery(), "decision");
  EXPECT_EQ(App().handoff.WordBankMode, "similar");
  EXPECT_FALSE(Win().isVisible());
  EXPECT_TRUE(frmBrowser().isVisible());
}

TEST_F(CollocationWindowTest, MenuShowsTheWindowAndClosingRemembersTheChosenSites) {
  MainBar().InstalledMenuWindows().ShowCollocation();
  EXPECT_TRUE(Win().isVisible());
  Win().cboWebSource(0)->setCurrentIndex(1);
  Win().cboWebSource(1)->setCurrentIndex(2);
  Win().closeForm();
  // The open flag is already cleared when closeForm() returns, while unloading may finish later,
  // hence the wait on the next line.
  EXPECT_FALSE(App().windows.CollocationOpen);
  EXPECT_TRUE(WaitUntil([] { return !Win().IsLoaded(); }, kLimitMs));
  EXPECT_FALSE(Win().isVisible());
  // The file holds one line per site box, in box order, in the system code page with CRLF after
  // each line. The third box was not touched and is saved with the site it showed.
  EXPECT_EQ(ReadFile(WebSourceLists::FilePath()),
            ToCp950(QString::fromUtf8("愛詞霸\r\nYouGlish\r\nCambridge Dictionary\r\n")));

  // The next load selects them again.
  Win().ShowWindow();
  EXPECT_EQ(Win().cboWebSource(0)->currentIndex(), 1);
  EXPECT_EQ(Win().cboWebSource(1)->currentText(), "YouGlish");
}

TEST_F(CollocationWindowTest, ReopeningOfflineInTheSameRunKeepsTheRememberedSites) {
  MainBar().InstalledMenuWindows().ShowCollocation();
  Win().cboWebSource(0)->setCurrentIndex(1);
  Win().cboWebSource(1)->setCurrentIndex(2);
  Win().closeForm();
  ASSERT_TRUE(WaitUntil([] { return !Win().IsLoaded(); }, kLimitMs));
  // Read only after the unload has finished, so that it holds the choices written on closing.
  const QByteArray saved = ReadFile(WebSourceLists::FilePath());

  // The same window opens again with the server out of reach: it lists
  // nothing, and closing it writes the choices it read back unchanged.
  server_->SetServerOnline(false);
  Win().ShowWindow();
  // An empty box has no site text of its own. Saving just what the boxes show would wipe the
  // remembered choices, which the file comparison below would catch.
  EXPECT_EQ(Win().cboWebSource(0)->count(), 0);
  EXPECT_EQ(Win().cboWebSource(1)->count(), 0);
  Win().closeForm();
  ASSERT_TRUE(WaitUntil([] { return !Win().IsLoaded(); }, kLimitMs));
  EXPECT_EQ(ReadFile(WebSourceLists::FilePath()), saved);

  // Back online, the next opening selects them again.
  server_->SetServerOnline(true);
  Win().ShowWindow();
  EXPECT_EQ(Win().cboWebSource(0)->currentIndex(), 1);
  EXPECT_EQ(Win().cboWebSource(1)->currentText(), "YouGlish");
}

}  // namespace
}  // namespace vm::test
