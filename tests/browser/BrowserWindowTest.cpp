#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEngineHistory>
#include <functional>
#include <utility>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "startup/ui/browser/ExternalBrowser.h"
#include "tests/browser/BrowserTestPages.h"
#include "tests/browser/LocalPageServer.h"
#include "tests/support/AtTheEnd.h"

namespace vm {
namespace {

constexpr int kLimitMs = 20000;

// The window's pages go before the application object ends, as when the
// program quits.
const bool kReleaseWindow = test::AtTheEnd([] { ReleaseBrowserWindow(); });

// Stands in for the desktop: records every address handed to it.
class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class BrowserWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().env.ClientKey = "clientkey";
    App().account.UserPno = "A123";
    window().Unload();
    window().SetEssayReportOpener([this](const QString& essayId, bool review) {
      opened.append(essayId + (review ? " review" : ""));
    });
  }
  void TearDown() override {
    window().SetEssayReportOpener(nullptr);
    window().Unload();
    ResetAppState();
  }
  static BrowserWindow& window() { return frmBrowser(); }

  // Clicks the element with that id in a tab's page and waits until the
  // window has handled the command link.
  static void ClickCommand(BrowserControl* control, const QString& id) {
    QSignalSpy spy(control, &BrowserControl::PseudoUrlClicked);
    control->RunScriptAndWait("document.getElementById('" + id + "').click()");
    WaitUntil([&] { return !spy.isEmpty(); }, kLimitMs);
    ASSERT_EQ(spy.size(), 1) << id.toStdString();
  }

  static bool WaitForLoad(BrowserControl* control, const QString& url) {
    return WaitUntil([&] { return control->HasLoaded(url); }, kLimitMs);
  }

  static QList<test::LocalPageServer::Received> RequestsFor(const test::LocalPageServer& server,
                                                            const QString& path) {
    QList<test::LocalPageServer::Received> found;
    for (const auto& r : server.Requests())
      if (r.path == path) found.append(r);
    return found;
  }

  static QString ReviewAddress(const test::LocalPageServer& server,
                               const test::LocalPageServer::Received& request) {
    return server.Root() + "p_get_essay_work_teacher.asp?" + request.query;
  }

  QStringList opened;  // essays the "cmd:show:" links opened
};

TEST_F(BrowserWindowTest, CommandLinksOpenTheAssignmentInTab1AndTheReviewInTab2) {
  test::LocalPageServer server;
  App().env.ServerUrlRoot = server.Root();
  window().GoWritePage(test::FramedPage("<a id='work' href='cmd:work:123'>a</a>"
                                        "<a id='teaw' href='cmd:teaw:123'>r</a>"),
                       2);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().SelectedTab(), 1);
  EXPECT_TRUE(App().windows.BrowserOpen);

  ClickCommand(window().webOther(), "work");
  EXPECT_EQ(window().SelectedTab(), 0);
  ASSERT_TRUE(WaitUntil([&] { return !RequestsFor(server, "/p_vlm_get_essay_work.asp").isEmpty(); },
                        kLimitMs));
  EXPECT_EQ(RequestsFor(server, "/p_vlm_get_essay_work.asp")[0].query,
            "key=clientkey&pno=A123&workId=123&mode=GETHTM&cpno=");

  ClickCommand(window().webOther(), "teaw");
  EXPECT_EQ(window().SelectedTab(), 1);
  ASSERT_TRUE(WaitUntil(
      [&] { return !RequestsFor(server, "/p_get_essay_work_teacher.asp").isEmpty(); }, kLimitMs));
  // The link has left its page for the review; the same command again
  // shows a review of its own.
  window().SpecialFunctionProc("cmd:teaw:123");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto reviews = RequestsFor(server, "/p_get_essay_work_teacher.asp");
        return reviews.first().query != reviews.last().query &&
               window().webOther()->HasLoaded(ReviewAddress(server, reviews.last()));
      },
      kLimitMs));
  const auto reviews = RequestsFor(server, "/p_get_essay_work_teacher.asp");
  const QUrlQuery first(reviews.first().query), second(reviews.last().query);
  EXPECT_EQ(first.queryItems().size(), 4);
  EXPECT_EQ(first.queryItems()[0].first, "tid");
  EXPECT_NE(first.queryItemValue("tid"), second.queryItemValue("tid"));
  EXPECT_TRUE(reviews[0].query.endsWith("&key=clientkey&pno=A123&workId=123"));
}

// A learner's second link in quick succession lands even when it comes while
// the first link's page is still committing, which the browser engine may
// drop without a word: the second link comes at moments spread over the
// first page's arrival.
TEST_F(BrowserWindowTest, SecondReviewLinkRightAfterTheFirstShowsTheSecondReview) {
  test::LocalPageServer server;
  App().env.ServerUrlRoot = server.Root();
  for (int pauseMs = 0; pauseMs <= 136; pauseMs += 8) {
    SCOPED_TRACE(pauseMs);
    window().GoWritePage(test::FramedPage("<a id='teaw' href='cmd:teaw:123'>r</a>"), 2);
    const int before = RequestsFor(server, "/p_get_essay_work_teacher.asp").size();
    ClickCommand(window().webOther(), "teaw");
    ASSERT_TRUE(WaitUntil(
        [&] { return RequestsFor(server, "/p_get_essay_work_teacher.asp").size() > before; },
        kLimitMs));
    PauseWithEvents(pauseMs);
    window().SpecialFunctionProc("cmd:teaw:123");
    // The second link's review is asked for and shown, whatever became of
    // the first.
    EXPECT_TRUE(WaitUntil(
        [&] {
          const auto reviews = RequestsFor(server, "/p_get_essay_work_teacher.asp");
          return reviews.size() >= before + 2 && reviews[before].query != reviews.last().query &&
                 window().webOther()->HasLoaded(ReviewAddress(server, reviews.last()));
        },
        kLimitMs))
        << window().webOther()->LocationUrl().toString().toStdString();
  }
}

TEST_F(BrowserWindowTest, ShowLinkOpensAnEssayOnlyFromTheProgramsOwnOrItsServersPages) {
  test::LocalPageServer server;
  const QByteArray list = "<html><body><a id='show' href='cmd:show:42'>x</a></body></html>";
  server.SetPage("/list1.asp", list);
  server.SetPage("/list2.asp", list);
  const struct {
    const char* page;   // a server page, or none: a page the program wrote
    bool serverIsRoot;  // the serving server is the configured main server
    bool opens;
  } cases[] = {{nullptr, false, true}, {"list1.asp", false, false}, {"list2.asp", true, true}};
  for (const auto& c : cases) {
    opened.clear();
    App().env.ServerUrlRoot = c.serverIsRoot ? server.Root() : "http://127.0.0.1:1/";
    if (!c.page) {
      window().GoWritePage(test::FramedPage("<a id='show' href='cmd:show:42'>x</a>"), 1);
    } else {
      window().GoNavigate(server.Root() + c.page, 1);
      ASSERT_TRUE(WaitForLoad(window().webMain(), server.Root() + c.page));
    }
    ClickCommand(window().webMain(), "show");
    EXPECT_EQ(opened, c.opens ? QStringList{"42 review"} : QStringList{})
        << (c.page ? c.page : "written") << c.serverIsRoot;
  }
}

// A page of a configured server holds a frame from elsewhere, whose script
// sends command links by itself (its own address and a window it asks for);
// a page from elsewhere does the same in the main frame. Nothing happens.
TEST_F(BrowserWindowTest, CommandsFromAFrameOrAWindowOfElsewhereDoNothing) {
  test::LocalPageServer own, elsewhere;
  App().env.ServerUrlRoot = own.Root();
  elsewhere.SetPage("/frame.htm",
                    "<html><body><script>window.open('cmd:show:42');"
                    "location.href = 'cmd:work:77';</script></body></html>");
  elsewhere.SetPage("/page.htm",
                    "<html><body><script>window.open('cmd:show:43');"
                    "location.href = 'cmd:teaw:5';</script></body></html>");
  own.SetPage("/news.asp", ("<html><body><iframe src='" + elsewhere.Root() +
                            "frame.htm'></iframe></body></html>")
                               .toUtf8());
  QSignalSpy spy(window().webMain(), &BrowserControl::PseudoUrlClicked);
  for (const QString& page : {own.Root() + "news.asp", elsewhere.Root() + "page.htm"}) {
    const qsizetype before = spy.size();
    window().GoNavigate(page, 1);
    ASSERT_TRUE(WaitUntil([&] { return spy.size() >= before + 2; }, kLimitMs))
        << page.toStdString();
  }
  QStringList links;
  for (const QList<QVariant>& args : spy) {
    links << args[0].toString();
    EXPECT_FALSE(args[1].toBool()) << args[0].toString().toStdString();
  }
  links.sort();
  EXPECT_EQ(links, (QStringList{"cmd:show:42", "cmd:show:43", "cmd:teaw:5", "cmd:work:77"}));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(window().SelectedTab(), 0);  // the review would have shown tab 2
  // A page loaded after them in the other tab: no command had asked for one.
  window().GoNavigate(own.Root() + "after.asp", 2);
  ASSERT_TRUE(WaitForLoad(window().webOther(), own.Root() + "after.asp"));
  EXPECT_TRUE(RequestsFor(own, "/p_vlm_get_essay_work.asp").isEmpty());
  EXPECT_TRUE(RequestsFor(own, "/p_get_essay_work_teacher.asp").isEmpty());
}

TEST_F(BrowserWindowTest, OnlyWebAddressesAreHandedToTheExternalBrowser) {
  DesktopRecorder desktop;
  const char* schemes[] = {"http", "https", "file", "about", "cmd", "javascript", "velmora-page"};
  for (const char* scheme : schemes) QDesktopServices::setUrlHandler(scheme, &desktop, "open");

  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "cmd:show:1", "velmora-page:1", "about:blank"})
    EXPECT_FALSE(OpenInExternalBrowser(QUrl(url))) << url;
  EXPECT_TRUE(desktop.opened.isEmpty());

  window().GoWritePage(test::FramedPage("<p>written</p>"), 1);
  window().picBtns_Click(2);
  EXPECT_TRUE(desktop.opened.isEmpty());

  test::LocalPageServer server;
  window().GoNavigate(server.Root() + "manual.htm", 1);
  ASSERT_TRUE(WaitForLoad(window().webMain(), server.Root() + "manual.htm"));
  window().picBtns_Click(2);
  EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(server.Root() + "manual.htm")});

  for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(BrowserWindowTest, ClosingHidesTheWindowAndKeepsThePagesOfBothTabs) {
  window().GoWritePage(test::FramedPage("<p id='m'>first tab</p>"), 1);
  window().GoWritePage(test::FramedPage("<p id='m'>second tab</p>"), 2);
  EXPECT_FALSE(window().close());
  EXPECT_FALSE(window().isVisible());
  EXPECT_TRUE(App().windows.BrowserOpen);

  // A tab number other than 1 or 2 navigates nothing but shows the window.
  window().GoNavigate("about:blank", 3);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().SelectedTab(), 1);
  EXPECT_EQ(window().webMain()->ReadValue("m"), std::optional<QString>("first tab"));
  EXPECT_EQ(window().webOther()->ReadValue("m"), std::optional<QString>("second tab"));
}

// Whatever window the learner was in, a new page brings the browser window
// in front as the active window: written, navigated or posted, in either tab.
TEST_F(BrowserWindowTest, NewPageMakesTheWindowTheActiveOne) {
  QWidget other;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"write tab 1", [] { window().GoWritePage(test::FramedPage("<p>one</p>"), 1); }},
      {"navigate tab 2", [] { window().GoNavigate("about:blank", 2); }},
      {"post tab 2", [] { window().GoPostPage("about:blank", "a=1", 2); }},
  };
  for (const auto& [name, newPage] : cases) {
    SCOPED_TRACE(name);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }, kLimitMs));
    newPage();
    EXPECT_TRUE(WaitUntil([] { return window().isActiveWindow(); }, kLimitMs));
  }
}

TEST_F(BrowserWindowTest, WindowIsNeverSmallerThanItsMinimumSize) {
  window().GoNavigate("about:blank", 1);
  window().showNormal();
  window().resize(8000 / 15, 6000 / 15);
  EXPECT_EQ(window().size(), QSize(600, 467));
}

TEST_F(BrowserWindowTest, BackButtonTurnsInactiveWhenThereIsNothingToGoBackTo) {
  const auto buttonShown = [](int i) {
    return window().findChild<QLabel*>(QStringLiteral("picBtns%1").arg(i))->isVisible();
  };
  window().GoWritePage(test::FramedPage("<p>one</p>"), 1);
  EXPECT_TRUE(window().BackButtonActive());
  window().webMain()->history()->clear();
  window().picBtns_Click(0);
  EXPECT_FALSE(window().BackButtonActive());

  // Tab 2 leaves the pictures as they are and hides the buttons.
  window().GoWritePage(test::FramedPage("<p>two</p>"), 2);
  EXPECT_FALSE(window().BackButtonActive());
  EXPECT_FALSE(buttonShown(0));

  window().GoWritePage(test::FramedPage("<p>three</p>"), 1);
  EXPECT_TRUE(window().BackButtonActive());
  EXPECT_TRUE(buttonShown(0) && buttonShown(1) && buttonShown(2));
}

TEST_F(BrowserWindowTest, CaptionShowsThePageTitleInTraditionalCharacters) {
  const QString base = BrowserWindow::BaseCaption();
  const struct {
    QString title;
    bool detail;
    QString caption;
  } cases[] = {
      {QString::fromUtf8("简体标题"), false, QString::fromUtf8("簡體標題 - ") + base},
      {"Result", true, "Result - " + base + "(http://127.0.0.1:8750/)"},
      {"", false, base},
  };
  App().env.WebEngineRoot = "http://127.0.0.1:8750/";
  for (const auto& c : cases) {
    App().env.ShowDetailMessage = c.detail;
    window().GoWritePage("<html><head><meta charset='big5'><title>" + c.title +
                             "</title></head><body>x</body></html>",
                         2);
    EXPECT_TRUE(WaitUntil([&] { return window().windowTitle() == c.caption; }, kLimitMs))
        << window().windowTitle().toStdString();
  }
}

}  // namespace
}  // namespace vm

#include "BrowserWindowTest.moc"
