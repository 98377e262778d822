#include <httplib.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "checking/WebEngineExchange.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "essay/EngineHtmUpload.h"
#include "essay/ui/EssayInputBox.h"
#include "essay/ui/EssayTopicsWindows.h"
#include "essay/ui/EssayWindows.h"
#include "essay/ui/frmEssay.h"
#include "essay/ui/frmEssayCompare.h"
#include "essay/ui/frmEssayInputEdu.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "records/SentenceRecheck.h"
#include "records/ui/MainBarRecordsBar.h"
#include "standins/server/AssignmentPages.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/Md5.h"
#include "startup/browser/BrowserCommand.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/checking/EngineScripts.h"
#include "tests/mainbar/MainBarFixture.h"
#include "tests/support/AtTheEnd.h"

namespace vm::test {
namespace {

using namespace std::chrono_literals;

constexpr char kKey[] = "e2key";
constexpr char kLearner[] = "12345678";
const QString kWrong = QStringLiteral("He go to school every day.");
const QString kCorrected = QStringLiteral("He goes to school every day.");
const QString kClean = QStringLiteral("It was an important decision.");

// The essay windows go before the application object ends, as when the
// program quits.
const bool kReleaseEssayWindows = AtTheEnd([] {
  ReleaseEssayWindows();
  ReleaseEssayTopicsWindows();
});

// The text a browser control shows, once it holds `text`; what it showed
// last when it never does.
QString PageText(BrowserControl* control, const QString& text) {
  QString shown;
  WaitUntil(
      [&] {
        const std::optional<QVariant> body =
            control->RunScriptAndWait("document.body ? document.body.innerText : ''", 1000);
        shown = body ? body->toString() : QString();
        return shown.contains(text);
      },
      kLimitMs);
  return shown;
}

QString Script(BrowserControl* control, const QString& script) {
  const std::optional<QVariant> answer = control->RunScriptAndWait(script);
  return answer ? answer->toString() : QStringLiteral("<no answer>");
}

// The learner's world with the real main bar, a local server on 127.0.0.1
// that is the main server, the web engine and the engine-page server, and
// the essay windows joined to the program as the application joins them.
class EssayWindowTest : public MainBarTest {
 protected:
  void SetUp() override {
    MainBarTest::SetUp();
    standin::ServerSettings settings;
    settings.clientKey = kKey;
    server_ = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(server_->Start(0));
    ASSERT_TRUE(server_->AddAccount(kLearner, "pass1234"));
    Environment& env = App().env;
    env.ClientKey = kKey;
    env.ServerUrlRoot = server_->Root();
    env.WebEnginePublisherRoot = server_->Root();
    env.WebEngineFileServerRoot = server_->Root();
    env.UseWebEngine = true;
    App().account.UserPno = kLearner;
    App().account.SyncPno = kLearner;
    App().handoff.SelfTopicMode = true;
    App().handoff.CurrentWorkId = "W100";
    InstallEssayWindows();
    LoadBar();
    barLeft_ = qRound(LeftTwips(&Bar()));
    checkEnded_ =
        QObject::connect(&Window().Check(), &EssayCheck::Finished, [this] { finished_ = true; });
  }
  void TearDown() override {
    QObject::disconnect(checkEnded_);
    UnloadEssayInputEdu();
    EssayWindow().Unload();
    EssayCompareWindow().Unload();
    MainBarTest::TearDown();
    server_.reset();
  }

  static frmEssay& Window() { return EssayWindow(); }
  static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Opens the window for a new practice, types the essay and submits it.
  void Submit(const QString& essay) {
    finished_ = false;
    Window().Unload();
    Window().ShowWindow();
    Window().txtInput()->setFocus();
    Window().SetEssayText(essay);
    Click(Window().picButtons(1));
  }
  bool WaitForCorrection() {
    return WaitUntil([] { return App().handoff.EngineResult == "##EDIT##"; }, kLimitMs);
  }
  // The text of the report that ended the check.
  QString ReportText() {
    if (!WaitUntil([this] { return finished_; }, kLimitMs)) return "<no report>";
    return PageText(Window().webHtml(), QString::fromUtf8("全文共"));
  }
  QVariant EssayField(const QString& column) {
    return Field("SELECT " + column + " FROM essay WHERE essayId = ?",
                 {App().handoff.CurrentEssayId});
  }

  std::unique_ptr<standin::LocalServer> server_;
  int barLeft_ = 0;
  bool finished_ = false;
  QMetaObject::Connection checkEnded_;
};

TEST_F(EssayWindowTest, WrongSentenceIsCorrectedInTheMainBarAndTheReportFollows) {
  Submit(kWrong + "\n" + kClean);
  ASSERT_TRUE(WaitForCorrection());
  // The two windows swap places for the correction.
  EXPECT_EQ(Bar().txtInput()->Text(), kWrong);
  EXPECT_EQ(qRound(LeftTwips(&Bar())), barLeft_);
  EXPECT_EQ(Window().x(), PixelsFromTwips(kParkedLeftTwips));
  EXPECT_TRUE(Bar().imgMenu(10)->isVisible());
  EXPECT_FALSE(Bar().imgMenu(9)->isVisible());
  // The kept engine page of the wrong sentence is shown beside it.
  const QString checksum = EnginePageChecksum(kWrong);
  EXPECT_TRUE(WaitUntil(
      [&] { return frmBrowser().webOther()->url().toString().contains(checksum); }, kLimitMs));

  Bar().txtInput()->SetText(kCorrected);
  QTest::keyClick(Bar().txtInput(), Qt::Key_Return);
  const QString report = ReportText();
  EXPECT_TRUE(report.contains(QString::fromUtf8("全文共 2 個句子，共計 11 個字，犯錯 1 次")))
      << report.toStdString();
  EXPECT_EQ(EssayField("finalSet").toString(), "N");
  EXPECT_EQ(EssayField("newEssay").toString(), kCorrected + "\r\n" + kClean);
  EXPECT_EQ(Rows("errsentence"), 1);
  EXPECT_EQ(Rows("oksentence"), 2);
  EXPECT_EQ(server_->ReceivedCount("p_update_err_rec.asp") > 0, true);
  EXPECT_EQ(SetupKey("NeedSync"), "N");
  // The report layout: the commands where the buttons were, the bar parked.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Window().picButtons(i)->isVisible()) << i;
  EXPECT_TRUE(Window().picCommands(0)->isVisible());
  EXPECT_TRUE(Window().picCommands(1)->isVisible());
  EXPECT_FALSE(Window().picCommands(2)->isVisible());
  EXPECT_EQ(Window().picCommands(0)->x(), Window().picButtons(0)->x());
  EXPECT_TRUE(Window().imgClose()->isVisible());
  EXPECT_EQ(Bar().x(), PixelsFromTwips(kParkedLeftTwips));
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_TRUE(App().handoff.EssayResultFresh);
  EXPECT_FALSE(Window().ReviewMode());
  // The corrected sentence has left the bar: its input is empty, or shows
  // the placeholder once the parked bar has lost the focus.
  EXPECT_TRUE(Bar().txtInput()->Text().isEmpty() || !App().windows.InputStyleOn);
  // The report's icons come from the server.
  EXPECT_TRUE(WaitUntil(
      [] {
        return Script(Window().webHtml(),
                      "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) "
                      "&& document.images.length > 0 ? 'yes' : 'no'") == "yes";
      },
      kLimitMs));

  // The corrected sentence opens and closes its detail block in the page.
  const QString toggle =
      "document.querySelector(\"span[onclick*='ShowErrDiv']\").click();"
      "document.querySelector(\"div[id^='err']\").style.display";
  EXPECT_EQ(Script(Window().webHtml(), toggle), "block");
  // The open block fits the page: nothing of it lies beyond a sideways scroll.
  EXPECT_EQ(Script(Window().webHtml(),
                   "document.documentElement.scrollWidth <= "
                   "document.documentElement.clientWidth ? 'fits' : 'wider'"),
            "fits");
  EXPECT_EQ(Script(Window().webHtml(), toggle), "none");

  // A wrong version's link opens its engine page; the window makes room.
  Script(Window().webHtml(), "document.querySelector(\"a[href^='cmd:show:']\").click(); 'ok'");
  const QString address = EngineHtmShowAddress(server_->Root(), checksum);
  EXPECT_TRUE(
      WaitUntil([&] { return frmBrowser().webOther()->url().toString() == address; }, kLimitMs));
  EXPECT_EQ(Window().x(), PixelsFromTwips(ScreenWidthTwips() - WidthTwips(&Window()) - 100));

  // The first text, as typed, beside the report.
  Click(Window().picCommands(0));
  EXPECT_TRUE(EssayCompareWindow().isVisible());
  EXPECT_EQ(PageText(EssayCompareWindow().webHtml(), kWrong), kWrong + "\n" + kClean);

  // Closing gives the main bar its place back.
  Click(Window().imgClose());
  ASSERT_TRUE(WaitUntil([] { return !Window().IsLoaded(); }, kLimitMs));
  EXPECT_EQ(qRound(LeftTwips(&Bar())), barLeft_);
  EXPECT_FALSE(App().windows.EssayOpen);
  EXPECT_FALSE(App().handoff.EssayViewFromList);
  EXPECT_FALSE(App().handoff.EssayResultFresh);

  // A server page's link shows the stored essay again, for review.
  frmBrowser().SpecialFunctionProc("cmd:show:" + App().handoff.CurrentEssayId, true);
  EXPECT_TRUE(Window().IsLoaded());
  EXPECT_TRUE(Window().ReviewMode());
  EXPECT_FALSE(App().handoff.EssayResultFresh);
  EXPECT_TRUE(PageText(Window().webHtml(), QString::fromUtf8("全文共"))
                  .contains(QString::fromUtf8("犯錯 1 次")));
  EXPECT_EQ(Bar().x(), PixelsFromTwips(kParkedLeftTwips));
  EXPECT_EQ(App().handoff.EssayNewText, kCorrected + "\r\n" + kClean);
}

// One check at a time: the sentence list's 分析, clicked while an essay waits
// for the local engine, is refused and changes nothing — neither the bar's
// text nor the engine and exchange file the essay waits on.
TEST_F(EssayWindowTest, RecheckDuringAnEssayCheckOnTheLocalRoadIsRefusedAndChangesNothing) {
  App().env.UseWebEngine = false;
  Window().Check().State().EngineProgramName = kTestEngine;
  // The real engine, started by a script once the test lets it go on.
  const std::optional<QByteArray> engine = ReadFileBytes(QStringLiteral(LEXOMIR2_PROGRAM));
  ASSERT_TRUE(engine);
  ASSERT_TRUE(WriteFileAtomic(App().env.EngineFolder + "lexomir2real", *engine, 0700));
  ASSERT_TRUE(InstallScriptEngine("touch started\n" + WaitForFileCommand("go") +
                                  "exec ./lexomir2real \"$@\"\n"));
  const QString started = App().env.EngineFolder + "started";
  const QString exchange = App().env.EngineSettingsFile;

  // The learner's click comes from the event loop, inside the essay's wait
  // for its engine; then the engine is let go on.
  bool clicked = false;
  bool essayWaited = false;
  QString barBefore, barAfter;
  std::optional<QByteArray> exchangeBefore, exchangeAfter;
  QTimer learner;
  QObject::connect(&learner, &QTimer::timeout, [&] {
    if (clicked || !QFile::exists(started)) return;
    clicked = true;
    essayWaited = App().handoff.EssayChecking;
    barBefore = Bar().txtInput()->Text();
    exchangeBefore = ReadFileBytes(exchange);
    RecheckSentence(RecordWindowsBar(), "He go home.");
    barAfter = Bar().txtInput()->Text();
    exchangeAfter = ReadFileBytes(exchange);
    test::WriteFile(App().env.EngineFolder + "go", "");
  });
  learner.start(5);
  Submit(kWrong + "\n" + kClean);
  ASSERT_TRUE(WaitUntil([&] { return clicked; }, kLimitMs));
  EXPECT_TRUE(essayWaited);
  EXPECT_EQ(barAfter, barBefore);
  ASSERT_TRUE(exchangeBefore);
  EXPECT_EQ(exchangeAfter, exchangeBefore);
  EXPECT_FALSE(App().handoff.RecheckNoSave);

  // The essay's engine was left to answer: the wrong sentence is asked for.
  ASSERT_TRUE(WaitForCorrection());
  EXPECT_EQ(Bar().txtInput()->Text(), kWrong);
  Bar().txtInput()->SetText(kCorrected);
  QTest::keyClick(Bar().txtInput(), Qt::Key_Return);
  const QString report = ReportText();
  EXPECT_TRUE(report.contains(QString::fromUtf8("犯錯 1 次"))) << report.toStdString();
  // The wrong sentence stored as wrong; the corrected and the clean one as
  // correct; nothing of the refused re-check.
  EXPECT_EQ(Rows("errsentence"), 1);
  EXPECT_EQ(Rows("oksentence"), 2);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM oksentence WHERE sentence = 'He go home.'").toInt(), 0);
}

TEST_F(EssayWindowTest, BreakOffLeavesTheEssayUnfinishedAndTheReportShowsWhereItStopped) {
  struct Case {
    const char* name;
    std::function<QWidget*()> button;
  };
  const Case cases[] = {
      {"interrupt item of the main bar", [] { return Bar().imgMenu(10); }},
      {"interrupt button of the essay window", [] { return Window().picButtons(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Submit(kWrong + " " + kClean);
    ASSERT_TRUE(WaitForCorrection());
    Click(c.button());
    const QString report = ReportText();
    EXPECT_TRUE(report.contains(QString::fromUtf8("這篇短文批改過程中被中斷")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("全文共 2 個句子，共計 11 個字，犯錯 1 次")));
    EXPECT_EQ(Script(Window().webHtml(),
                     "Array.from(document.querySelectorAll('span[style^=\"color:\"]'))"
                     ".map(s => s.style.color).join('|')"),
              "rgb(255, 0, 102)|rgb(176, 176, 176)");
    EXPECT_EQ(EssayField("finalSet").toString(), "A");
    EXPECT_EQ(SetupKey("NeedSync"), "");
    EXPECT_FALSE(App().handoff.EssayChecking);
    EXPECT_FALSE(Bar().imgMenu(10)->isVisibleTo(&Bar()));
    EXPECT_TRUE(Bar().imgMenu(9)->isVisibleTo(&Bar()));
    EXPECT_EQ(Bar().x(), PixelsFromTwips(kParkedLeftTwips));
    EXPECT_TRUE(Window().picCommands(1)->isVisible());
    // An essay not opened from a list goes back to the topic chooser.
    Click(Window().imgClose());
    ASSERT_TRUE(WaitUntil([] { return !Window().IsLoaded(); }, kLimitMs));
    EXPECT_TRUE(App().windows.EssayInputEduOpen);
    EXPECT_EQ(qRound(LeftTwips(&Bar())), barLeft_);
    UnloadEssayInputEdu();
  }
}

// A correction made before the break is the learner's work: 繼續編輯 goes on
// from the corrected text, while the first text stays as typed.
TEST_F(EssayWindowTest, BreakAfterACorrectionKeepsItForContinuedEditing) {
  const QString second = QStringLiteral("She go home.");
  Submit(kWrong + " " + second);
  ASSERT_TRUE(WaitForCorrection());
  Bar().txtInput()->SetText(kCorrected);
  QTest::keyClick(Bar().txtInput(), Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([] { return Bar().txtInput()->Text() == QStringLiteral("She go home."); },
                        kLimitMs));
  ASSERT_TRUE(WaitForCorrection());
  Click(Bar().imgMenu(10));
  EXPECT_TRUE(ReportText().contains(QString::fromUtf8("這篇短文批改過程中被中斷")));
  EXPECT_EQ(EssayField("finalSet").toString(), "A");
  EXPECT_EQ(EssayField("orgEssay").toString(), kWrong + " " + second);
  EXPECT_EQ(EssayField("newEssay").toString(), kCorrected + " " + second);

  Click(Window().picCommands(1));
  EXPECT_EQ(Window().EssayText(), kCorrected + " " + second);
  // The first text, as typed, is still the one the learner compares with.
  EXPECT_EQ(App().handoff.EssayOrgText, kWrong + " " + second);
}

// The essay's input box as it was last painted on the screen: whether some
// of its pixels are the blue of the sentence under check.
bool PaintedBlue(QWidget* box) {
  const QImage shot =
      QGuiApplication::primaryScreen()->grabWindow(box->window()->winId()).toImage();
  const QRect area(box->mapTo(box->window(), QPoint(0, 0)), box->size());
  for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 60 && c.green() < 60) return true;
    }
  return false;
}

// 取消 clicked while the check waits (for the engine's answer, in the pause
// of a sentence taken from the stored ones, for the page upload) always ends
// the check broken off; while the engine's request waits, the sentence under
// check is on the screen in bold blue.
TEST_F(EssayWindowTest, BreakDuringAnyWaitEndsTheCheckBrokenOff) {
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
  // The page to hold, read on the server's threads while the browser's own
  // requests may come at any time.
  std::atomic<const QString*> holdPage{nullptr};
  server_->SetBeforeAnswer([&](const QString& page) {
    const QString* hold = holdPage;
    if (!hold || page != *hold) return;
    held = true;
    for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(5ms);
  });
  struct Case {
    const char* name;
    QString essay;
    QString holdPage;  // the request held until 取消 was clicked
    bool stored;       // the first sentence is a wrong one the learner stored before
  };
  const Case cases[] = {
      {"during the engine's request", kClean + " " + kWrong, kWebCheckPage, false},
      {"during the pause of a stored wrong sentence", kWrong + " " + kClean, QString(), true},
      {"during the page upload", kWrong + " " + kClean, kEngineHtmRecPage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM oksentence");
    Exec("DELETE FROM errsentence");
    if (c.stored)
      Exec("INSERT INTO errsentence VALUES ('S1', ?, 'VB001', '2026-03-01', 'Y', 'E0', 'ES0', 'N')",
           {kWrong});
    held = false;
    released = false;
    holdPage = c.holdPage.isEmpty() ? nullptr : &c.holdPage;
    const int engineRequests = server_->ReceivedCount(kWebCheckPage);
    // The learner's click comes from the event loop, as a real one does:
    // inside whichever wait of the check runs at that moment.
    bool clicked = false;
    bool blueOnScreen = false;
    QTimer learner;
    QObject::connect(&learner, &QTimer::timeout, [&] {
      if (clicked) return;
      if (c.holdPage.isEmpty()) {
        if (App().handoff.CurrentSentence != kWrong) return;
      } else {
        if (!held) return;
        if (c.holdPage == kWebCheckPage) blueOnScreen = PaintedBlue(Window().txtInput());
      }
      clicked = true;
      Click(Window().picButtons(0));
      released = true;
    });
    learner.start(5);
    Submit(c.essay);
    ASSERT_TRUE(WaitUntil([&] { return clicked; }, kLimitMs));
    const QString report = ReportText();
    learner.stop();
    EXPECT_TRUE(report.contains(QString::fromUtf8("這篇短文批改過程中被中斷")))
        << report.toStdString();
    EXPECT_EQ(EssayField("finalSet").toString(), "A");
    EXPECT_FALSE(App().handoff.EssayChecking);
    if (c.holdPage == kWebCheckPage) EXPECT_TRUE(blueOnScreen);
    // Nothing after the break: the stored sentence sent no request, and no
    // later sentence went to the engine.
    EXPECT_EQ(server_->ReceivedCount(kWebCheckPage) - engineRequests, c.stored ? 0 : 1);
  }
  holdPage = nullptr;
}

// An essay whose row cannot be finished (the database refuses the write) is
// given back for sending again: the text in the box, the buttons of typing.
TEST_F(EssayWindowTest, EssayThatCannotBeStoredIsGivenBackToSendAgain) {
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON essay BEGIN SELECT RAISE(ABORT, 'full'); END");
  Submit(kClean);
  ASSERT_TRUE(WaitUntil([this] { return prompts_.shown.contains("14031"); }, kLimitMs));
  Exec("DROP TRIGGER refuse");
  EXPECT_FALSE(prompts_.shown.contains("14005"));
  EXPECT_EQ(Window().EssayText(), kClean);
  EXPECT_FALSE(Window().webHtml()->isVisible());
  EXPECT_TRUE(Window().picButtons(0)->isVisible());
  EXPECT_TRUE(Window().picButtons(1)->isVisible());
  EXPECT_TRUE(Window().imgClose()->isVisible());
  EXPECT_FALSE(Window().picCommands(1)->isVisible());
  EXPECT_FALSE(App().handoff.EssayChecking);

  finished_ = false;
  Click(Window().picButtons(1));
  EXPECT_TRUE(ReportText().contains(QString::fromUtf8("全文共 1 個句子")));
  EXPECT_EQ(EssayField("finalSet").toString(), "N");
}

// A hand-in that waits on its server shows its wait box; the learner closes
// the window meanwhile and starts a new essay, and the hand-in's end tells
// its outcome without taking the new, unsent text away.
TEST_F(EssayWindowTest, HandInThatWaitsIsSeenAndNeverReplacesANewEssay) {
  server_->WithDatabase([](Database& db) {
    ASSERT_TRUE(standin::AddEssayAssignment(
        db, {"W100", kLearner, "My Favourite Season", "2030/6/30", "Write about it.", ""}));
  });
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
  // However the test ends, the held request goes before the flags do.
  const std::shared_ptr<void> releaseAtEnd(nullptr, [&](void*) {
    released = true;
    server_->SetBeforeAnswer({});
  });
  server_->SetBeforeAnswer([&](const QString& page) {
    if (page != QLatin1String("p_set_essay_work_finalset.asp")) return;
    held = true;
    for (int i = 0; i < 6000 && !released; ++i) std::this_thread::sleep_for(5ms);
  });
  App().handoff.SelfTopicMode = false;
  prompts_.answers = {"OK", "YES"};  // 14005, then the hand-in offer
  // The learner acts from the event loop, as a real one does: inside the
  // hand-in's wait for its server.
  const QString typed = QStringLiteral("A new essay about summer");
  enum class Step { Waiting, Closing, Typed } step = Step::Waiting;
  bool waitBoxShown = false;
  QString handedIn;
  QTimer learner;
  QObject::connect(&learner, &QTimer::timeout, [&] {
    if (step == Step::Waiting && held) {
      step = Step::Closing;
      handedIn = App().handoff.CurrentEssayId;
      waitBoxShown = prompts_.progressOpen && prompts_.progress.last() == "14040";
      Click(Window().imgClose());
    } else if (step == Step::Closing && !Window().IsLoaded()) {
      step = Step::Typed;
      UnloadEssayInputEdu();
      Window().ShowWindow();
      Window().FocusEssayInput();
      QTest::keyClicks(Window().txtInput(), typed);
      released = true;
    }
  });
  learner.start(5);
  Submit(kClean);
  ASSERT_TRUE(
      WaitUntil([&] { return step == Step::Typed && prompts_.shown.contains("14018"); }, kLimitMs));
  learner.stop();
  LetEventsRun();

  EXPECT_TRUE(waitBoxShown);
  EXPECT_FALSE(prompts_.progressOpen);
  EXPECT_EQ(Field("SELECT finalSet FROM essay WHERE essayId = ?", {handedIn}).toString(), "Y");
  EXPECT_TRUE(Window().IsLoaded());
  EXPECT_EQ(Window().EssayText(), typed);
  EXPECT_FALSE(Window().webHtml()->isVisible());
  EXPECT_TRUE(Window().picButtons(1)->isVisible());

  // The new essay is the learner's to send.
  Window().SetEssayText(typed + ".");
  finished_ = false;
  Click(Window().picButtons(1));
  EXPECT_TRUE(WaitUntil([] { return App().handoff.EssayChecking; }, kLimitMs));
  EXPECT_NE(App().handoff.CurrentEssayId, handedIn);
  Click(Window().picButtons(0));
  EXPECT_TRUE(WaitUntil([this] { return finished_; }, kLimitMs));
}

TEST_F(EssayWindowTest, TypingAndPastingLeaveOutWhatAnEssayNeverTakes) {
  Window().Unload();
  Window().ShowWindow();
  EssayInputBox* box = Window().txtInput();
  EXPECT_EQ(box->Text(),
            QString::fromUtf8("請在此輸入您的短文內容、完成後請按 [送出] 開始進行分析"));
  EXPECT_EQ(box->ColourAt(0), 0x008C00u);
  Window().FocusEssayInput();
  EXPECT_EQ(box->Text(), "");

  App().handoff.EssayPos = 7;
  QTest::keyClicks(box, "Hi! (you) <a@b.c>; ok");
  EXPECT_EQ(box->Text(), "Hi you ab.c ok");
  EXPECT_EQ(App().handoff.EssayPos, 1);
  // Pasted text goes through the same filter: the upload's "<@>" marker
  // can never come into an essay.
  QGuiApplication::clipboard()->setText("\n(see <@> me)!\nBye.");
  box->paste();
  EXPECT_EQ(box->Text(), "Hi you ab.c ok\nsee  me\nBye.");
  EXPECT_EQ(box->ColourAt(0), 0x323232u);
  EXPECT_TRUE(box->BoldAt(0));

  // While a check runs, no key reaches the essay.
  const QString before = box->Text();
  App().handoff.EssayChecking = true;
  QTest::keyClicks(box, "more");
  QTest::keyClick(box, Qt::Key_Backspace);
  box->paste();
  App().handoff.EssayChecking = false;
  EXPECT_EQ(box->Text(), before);
}

// Typographic quotation marks and the signs of a Chinese input method, typed
// or pasted, stay in the essay as the main bar keeps them: the check reads
// them as their ASCII forms.
TEST_F(EssayWindowTest, TypedAndPastedTypographicSignsStayInTheEssay) {
  Window().Unload();
  Window().ShowWindow();
  EssayInputBox* box = Window().txtInput();
  Window().FocusEssayInput();
  const QString typed = QStringLiteral("\u201CGo\u201D, she said\u3002 It\u2019s ");
  for (const QChar c : typed) {
    if (c.unicode() < 128) {
      QTest::keyClick(box, c.toLatin1());
      continue;
    }
    // A sign from the keyboard layout: the key is named by its character.
    QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(box, &press);
  }
  EXPECT_EQ(box->Text(), typed);
  QGuiApplication::clipboard()->setText(QStringLiteral("\u2018fine\u2019\uFF0E"));
  box->paste();
  EXPECT_EQ(box->Text(), typed + QStringLiteral("\u2018fine\u2019\uFF0E"));
}

TEST_F(EssayWindowTest, TopicButtonOpensTheAssignmentOnlyInTheCampusEdition) {
  struct Case {
    const char* edition;
    bool selfTopic;
    bool shown;
    QStringList messages;
    bool assignmentOpened;
  };
  const Case cases[] = {
      {"VLM", true, false, {}, false},
      {"VLQ", true, true, {"14020"}, false},
      {"VLQ", false, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + (c.selfTopic ? " own topic" : " assignment"));
    prompts_ = ScriptedPrompts();
    frmBrowser().Unload();
    App().env.EditionCode = c.edition;
    App().handoff.SelfTopicMode = c.selfTopic;
    Window().Unload();
    Window().ShowWindow();
    EXPECT_EQ(Window().picButtons(2)->isVisible(), c.shown);
    if (!c.shown) continue;
    Click(Window().picButtons(2));
    EXPECT_EQ(prompts_.shown, c.messages);
    const QString address = AssignmentPageAddress("W100");
    EXPECT_EQ(WaitUntil([&] { return frmBrowser().webMain()->url().toString() == address; },
                        c.assignmentOpened ? kLimitMs : 0),
              c.assignmentOpened);
  }
}

// Every window that opens is the one the learner works in: the report at the
// end of a check and the review from the chooser's link come in front and
// active, and when the essay window closes the bar is active again (its menu
// opens on hover only then).
TEST_F(EssayWindowTest, ReportReviewAndTheBarAfterwardsAreTheActiveWindow) {
  const auto active = [](QWidget* window) {
    return WaitUntil([window] { return window->isActiveWindow(); }, kLimitMs);
  };
  // The learner starts from the chooser, which comes back when the essay
  // window closes.
  EssayInputEduWindow().ShowWindow();
  Submit(kClean);
  ASSERT_FALSE(ReportText().isEmpty());
  EXPECT_TRUE(active(&Window())) << "report";
  const QString essayId = App().handoff.CurrentEssayId;

  // Closing it brings the chooser back, and the bar is the active window.
  Click(Window().imgClose());
  ASSERT_TRUE(WaitUntil([] { return !Window().IsLoaded(); }, kLimitMs));
  EXPECT_TRUE(EssayInputEduWindow().isVisible());
  EXPECT_TRUE(active(&Bar())) << "bar after the report";

  // The chooser's review link, with the chooser in front and active.
  EssayInputEduWindow().ShowWindow();
  ASSERT_TRUE(active(&EssayInputEduWindow()));
  EssayInputEduWindow().Chooser().HandleLink(TopicPage::OwnTopics, "cmd:show:" + essayId, true);
  ASSERT_TRUE(Window().IsLoaded());
  EXPECT_TRUE(Window().ReviewMode());
  EXPECT_TRUE(active(&Window())) << "review";

  Click(Window().imgClose());
  ASSERT_TRUE(WaitUntil([] { return !Window().IsLoaded(); }, kLimitMs));
  EXPECT_TRUE(active(&Bar())) << "bar after the review";
}

// The break-point picture of an interrupted essay says 「中斷點」, and wherever
// the line with it ends, the page needs no sideways scroll.
TEST_F(EssayWindowTest, BreakPointPictureIsInChineseAndFitsThePage) {
  const QUrl root(server_->Root());
  httplib::Client images(root.host().toStdString(), root.port());
  const httplib::Result picture = images.Get("/_images/ico_sys_break_point_flash.gif");
  ASSERT_TRUE(picture);
  EXPECT_NE(picture->body.find("中斷點"), std::string::npos);
  EXPECT_EQ(picture->body.find("break point"), std::string::npos);

  Submit(kWrong + " " + kClean);
  ASSERT_TRUE(WaitForCorrection());
  Click(Bar().imgMenu(10));
  ASSERT_FALSE(ReportText().isEmpty());
  ASSERT_TRUE(WaitUntil(
      [] {
        return Script(Window().webHtml(),
                      "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) "
                      "? 'yes' : 'no'") == "yes";
      },
      kLimitMs));
  // The interrupted sentence grows word by word, so that the picture after it
  // falls at every place of the line, its right edge among them.
  const QString wider = Script(Window().webHtml(), R"(
      (function () {
        const mark = document.querySelector("img[src$='ico_sys_break_point_flash.gif']");
        const sentence = mark.parentElement.previousElementSibling.previousElementSibling;
        const text = sentence.firstChild;
        const original = text.textContent;
        const page = document.documentElement;
        const wider = [];
        for (let words = 0; words < 80; ++words) {
          text.textContent = 'word '.repeat(words) + original;
          if (page.scrollWidth > page.clientWidth) wider.push(words);
        }
        return sentence.tagName + ':' + wider.join(',');
      })())");
  EXPECT_EQ(wider, "SPAN:");
}

}  // namespace
}  // namespace vm::test
