#include <QTest>

#include "account/ui/AccountWindows.h"
#include "account/ui/ClickLabel.h"
#include "account/ui/frmPublisher.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/ui/browser/BrowserControl.h"
#include "tests/accountwindows/AccountWindowsFixture.h"
#include "tests/requests/FakeServer.h"

namespace vm::test {
namespace {

// A news server: the news check names `newsPage`; news.htm is a page and
// moved.htm redirects to it. One server for the suite, as the browser keeps
// its connections open for a while and a server waits for them when it stops.
class NewsWindowTest : public AccountWindowsTest {
 protected:
  static void SetUpTestSuite() {
    server = new FakeServer;
    server->Answer("news.htm", "<html><body>News</body></html>");
    server->Redirect("moved.htm", server->Root() + "news.htm");
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    AccountWindowsTest::SetUp();
    UseServer(news_.Root());
  }

  // The start-up's news check. When the window comes up, the learner waits
  // for the page, ticks the box (by its label) when `tick`, and presses OK.
  // Answers whether the window was shown.
  bool RunNewsCheck(const QString& newsPage, bool tick) {
    news_.Answer("p_publisher_news.asp", ("OK_" + news_.Root() + newsPage).toUtf8());
    frmPublisher& window = PublisherWindow();
    bool shown = false;
    QMetaObject::Connection watch = QObject::connect(
        &window, &frmPublisher::Shown, &window,
        [&] {
          shown = true;
          EXPECT_TRUE(WaitUntil(
              [&] {
                return window.webMain()->LocationUrl().path() == "/news.htm" &&
                       window.webMain()->HasLoaded(window.webMain()->LocationUrl());
              },
              kLimitMs));
          if (tick) {
            // The label ticks the box and never clears it.
            QTest::mouseClick(window.lblNoshow(), Qt::LeftButton);
            QTest::mouseClick(window.lblNoshow(), Qt::LeftButton);
            EXPECT_TRUE(window.chkNoShow()->isChecked());
          }
          QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        },
        Qt::QueuedConnection);
    CheckPublisherNews(ShowPublisherNews);
    QObject::disconnect(watch);
    EXPECT_FALSE(window.IsLoaded());
    return shown;
  }

  static inline FakeServer* server = nullptr;
  FakeServer& news_ = *server;
};

TEST_F(NewsWindowTest, NewsIsShownUntilTheLearnerTicksTheBoxThenNeverAgain) {
  EXPECT_TRUE(RunNewsCheck("news.htm", false));
  EXPECT_EQ(SetupKey("publisher"), "");
  EXPECT_TRUE(RunNewsCheck("news.htm", true));
  EXPECT_EQ(SetupKey("publisher"), news_.Root() + "news.htm");
  EXPECT_FALSE(RunNewsCheck("news.htm", false));
}

TEST_F(NewsWindowTest, RedirectedNewsKeepsTheAddressItEndedAt) {
  EXPECT_TRUE(RunNewsCheck("moved.htm", true));
  EXPECT_EQ(SetupKey("publisher"), news_.Root() + "news.htm");
  // The server still names the first address: shown again.
  EXPECT_TRUE(RunNewsCheck("moved.htm", false));
}

}  // namespace
}  // namespace vm::test
