/*
 * Drives a browser control on Qt WebEngine and checks command links, values read back from pages,
 * Big5 text, fonts, form posts and which listeners get asked. A test loads a page, either written
 * as HTML through WritePage or served by a local page server, then acts on it by script and reads
 * the outcome. The engine works asynchronously, so outcomes are awaited through signal spies or
 * polled conditions. Command links take their own path: the navigation hook cancels them, and a
 * later signal from the control carries the URL and whether it is trusted.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>

#include "platform/Cp950.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserPage.h"
#include "tests/browser/BrowserTestPages.h"
#include "tests/browser/LocalPageServer.h"
#include "tests/support/ForeignListener.h"

namespace vm {
namespace {

// Upper bound in milliseconds for one wait on the engine, so that something that does not happen
// ends in a failed check, not a hang.
constexpr int kLimitMs = 20000;

// gtest builds a new fixture object for each test, so no loaded page carries over in the control.
// The application state is shared, however, and two tests overwrite its server roots, hence the
// reset on both sides. The control is a member and so still exists while TearDown runs.
class BrowserControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAppState(); }
  void TearDown() override { ResetAppState(); }

  // Waits for the next pseudo-URL the control hands on.
  static QList<QVariant> NextPseudoUrl(QSignalSpy& spy) {
    // Takes the oldest recorded signal off the spy, so successive calls pair up with successive
    // clicks. After a timeout the list is empty, so callers check its size before they index it.
    WaitUntil([&] { return !spy.isEmpty(); }, kLimitMs);
    return spy.isEmpty() ? QList<QVariant>() : spy.takeFirst();
  }

  BrowserControl control;
};

// Lets the test call the engine's navigation hook directly.
struct HookProbe : BrowserPage {
  using BrowserPage::acceptNavigationRequest;
};

TEST_F(BrowserControlTest, PseudoUrlIsCancelledInTheHookAndHandedOnAfterIt) {
  HookProbe page;
  QSignalSpy spy(&page, &BrowserPage::PseudoUrlClicked);
  // False tells the engine to drop the navigation. A handler run at this point could replace the
  // page while the engine is still inside its own call, which is why the spy must still be empty
  // afterwards.
  EXPECT_FALSE(page.acceptNavigationRequest(QUrl("cmd:show:7"),
                                            QWebEnginePage::NavigationTypeLinkClicked, true));
  EXPECT_TRUE(spy.isEmpty());  // nothing runs inside the engine's hook
  EXPECT_TRUE(page.acceptNavigationRequest(QUrl("about:blank"),
                                           QWebEnginePage::NavigationTypeLinkClicked, true));
  // The postponed signal needs the event loop to run. Exactly one is expected, because the
  // about:blank request above is an ordinary navigation and adds none.
  WaitUntil([&] { return !spy.isEmpty(); }, kLimitMs);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0][0].toString(), "cmd:show:7");
}

TEST_F(BrowserControlTest, ClickedCommandLinksOfAWrittenPageReachTheOwnerAndThePageStays) {
  // A link that asks for a new window is handed on but never trusted: the
  // engine does not tell which frame asked for the window.
  const struct {
    const char* script;
    QString expected;
    // Rows that leave this out expect a trusted link; the new-window row alone sets it to false.
    bool trusted = true;
  } cases[] = {
      {"document.getElementById('pass').click()", "cmd:passEngine"},
      {"document.location.href='rem:errcode:E0101'", "rem:errcode:E0101"},
      {"document.getElementById('suggest').click()", QString::fromUtf8("cmd:suggest:蘋果 pie")},
      {"document.location.href='cmd:del:11||13|'", "cmd:del:11||13|"},
      {"document.getElementById('newwindow').click()", "cmd:show:9", false},
  };
  ASSERT_TRUE(control.WritePage(test::FramedPage(QString::fromUtf8(
      "<a id='pass' href='cmd:passEngine'>again</a>"
      "<a id='suggest' href='cmd:suggest:蘋果 pie'>pie</a><p id='mark'>still here</p>"
      "<a id='newwindow' target='_blank' href='cmd:show:9'>new window</a>"))));
  // Kept from before the clicks and compared at the end: a pseudo-URL treated as a real navigation
  // would have changed the location or lost the marker text.
  const QUrl written = control.LocationUrl();
  QSignalSpy spy(&control, &BrowserControl::PseudoUrlClicked);
  for (const auto& c : cases) {
    control.RunScriptAndWait(c.script);
    // The script's return does not mean the signal has arrived, so each click is awaited before
    // the next. The URL comes back in readable form: the suggest link yields its Chinese
    // characters and the space, not percent codes.
    const QList<QVariant> args = NextPseudoUrl(spy);
    ASSERT_EQ(args.size(), 2) << c.script;
    EXPECT_EQ(args[0].toString(), c.expected);
    EXPECT_EQ(args[1].toBool(), c.trusted) << c.script;
  }
  EXPECT_EQ(control.LocationUrl(), written);
  EXPECT_EQ(control.ReadValue("mark"), std::optional<QString>("still here"));
}

TEST_F(BrowserControlTest, CheckBoxesAndValuesOfAPageReadBack) {
  ASSERT_TRUE(control.WritePage(test::FramedPage(
      QString::fromUtf8("<input type='checkbox' name='chk1' id='chk1' value='101' checked>"
                        "<input type='hidden' id='rec1' value=\"It's a pen.\">"
                        "<input type='checkbox' name='chk2' id='chk2' value='102'>"
                        "<input type='hidden' id='rec2' value='我們 \"quoted\"'>"
                        "<input type='checkbox' name='chk3' id='chk3' value='103'>"
                        "<input type='hidden' id='rec3' value='third'>"
                        "<input type='checkbox' id='chkdelall' value=''>"
                        "<div id='note'>辨析結果</div>"
                        "<script>document.getElementById('chk3').checked = true;</script>"))));

  // The live state counts, not the HTML attribute: chk1 is ticked in the markup and chk3 by the
  // script, while chk2 and chkdelall share the prefix but are unticked, leaving two. A failed read
  // becomes an empty list and fails the size check.
  const QList<PageField> checked = control.ReadCheckedBoxes("chk").value_or(QList<PageField>());
  ASSERT_EQ(checked.size(), 2);
  EXPECT_EQ(checked[0].id, "chk1");
  EXPECT_EQ(checked[0].value, "101");
  EXPECT_EQ(checked[1].id, "chk3");
  EXPECT_EQ(checked[1].value, "103");

  const QList<PageField> records = control.ReadFields("rec");
  ASSERT_EQ(records.size(), 3);
  EXPECT_EQ(records[0].value, "It's a pen.");
  EXPECT_EQ(records[1].value, QString::fromUtf8("我們 \"quoted\""));

  // ReadValue gives an input's value but the text of an element such as the div. A missing element
  // gives nullopt, which stays distinct from an empty string.
  EXPECT_EQ(control.ReadValue("rec3"), std::optional<QString>("third"));
  EXPECT_EQ(control.ReadValue("note"), std::optional<QString>(QString::fromUtf8("辨析結果")));
  EXPECT_EQ(control.ReadValue("no-such-element"), std::nullopt);
  // Quotes and operators in an id must be looked up as plain characters. No element has this id,
  // so the answer is again nullopt.
  EXPECT_EQ(control.ReadValue("x') || alert(1) || ('"), std::nullopt);
}

TEST_F(BrowserControlTest, PageLargerThanTheEnginesDirectLimitShows) {
  // Each line is 41 bytes, so 70000 of them make 2,870,000 bytes, above the 2,097,152 that the
  // assertion requires.
  const QString filler = QString("<p>filler line of a long result list</p>\n").repeated(70000);
  ASSERT_GT(filler.toUtf8().size(), 2 * 1024 * 1024);
  // However long a busy machine takes to lay out the page, the write ends
  // when the page itself says it has loaded; the suite's limit on a test
  // stands for the rest.
  ASSERT_TRUE(control.WritePage(test::FramedPage(filler + "<p id='last'>end of list</p>"),
                                /*limitMs=*/-1));
  EXPECT_EQ(control.ReadValue("last"), std::optional<QString>("end of list"));
  // The 70000 filler paragraphs plus the closing one: the count shows that nothing was cut from
  // the middle, which the last paragraph alone would not.
  EXPECT_EQ(control.RunScriptAndWait("document.getElementsByTagName('p').length"),
            std::optional<QVariant>(70001));
}

TEST_F(BrowserControlTest, ChineseTextOfABig5PageReadsBackUnchanged) {
  // Traditional characters, full-width signs and a character Big5 lacks.
  const QString text = QString::fromUtf8("辨析結果：使用說明，我们 ok");
  ASSERT_TRUE(control.WritePage(test::FramedPage("<p id='t'>" + text + "</p>")));
  EXPECT_EQ(control.ReadValue("t"), std::optional<QString>(text));
  // Confirms that the page really was decoded as Big5; with another encoding the comparison above
  // would say nothing about Big5 pages.
  EXPECT_EQ(control.RunScriptAndWait("document.characterSet"),
            std::optional<QVariant>(QString("Big5")));
}

TEST_F(BrowserControlTest, NamedFacesReachThePageWithTheirStandIns) {
  ASSERT_TRUE(control.WritePage(
      test::FramedPage("<p id='t' style='font-family: Arial; font-size: 15px'>text</p>"
                       "<p><font id='f' face='Cambria'>text</font></p>")));
  // The computed style shows the list the engine works with. The named face stays first, so it
  // still wins where it is installed, and the generic family at the end matches its kind:
  // sans-serif for Arial, serif for Cambria. The second check covers a face named by a font tag
  // instead of a style.
  EXPECT_EQ(control.RunScriptAndWait("getComputedStyle(document.getElementById('t')).fontFamily"),
            std::optional<QVariant>(QString(
                R"(Arial, "Liberation Sans", "DejaVu Sans", "Noto Sans CJK TC", sans-serif)")));
  EXPECT_EQ(control.RunScriptAndWait("getComputedStyle(document.getElementById('f')).fontFamily"),
            std::optional<QVariant>(QString(
                R"(Cambria, "Liberation Serif", "DejaVu Serif", "Noto Serif CJK TC", serif)")));
}

TEST_F(BrowserControlTest, HiddenFormPostsItsFieldsInBig5AndShowsTheServersAnswer) {
  test::LocalPageServer server;
  const QString form =
      "<html>\r\n<head>\r\n<meta http-equiv='Content-Type' content='text/html; charset=big5'>\r\n"
      "<title></title>\r\n</head>\r\n<body>\r\n<form name='frmPost' method='POST' action='" +
      server.Root() +
      "p_decode.asp'>\r\n<input type='HIDDEN' name='key' value='clientkey'>\r\n"
      "<input type='HIDDEN' name='pno' value='A123'>\r\n"
      "<input type='HIDDEN' name='code' value='" +
      QString::fromUtf8("結果") + "'>\r\n";
  // The form is submitted by the program, or by the page's own script.
  const QString endings[] = {"</body>\r\n</html>\r\n",
                             "<script>document.forms[0].submit();</script></body></html>"};
  for (const QString& ending : endings) {
    // The server's request list grows across both rounds; counting from here keeps the first
    // round's POST from satisfying the second.
    const int before = server.Requests().size();
    ASSERT_TRUE(control.WritePage(form + ending));
    // The ending with a script submits the form itself, so a call here would submit twice.
    if (!ending.contains("script")) {
      EXPECT_TRUE(control.SubmitFirstForm());
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
          // The answer replaces the written page some time after the submit, so its element is
          // polled for until the new page is there.
          return control.ReadValue("answer") == std::optional<QString>("served /p_decode.asp");
        },
        kLimitMs));
    EXPECT_EQ(control.LocationUrl().toString(), server.Root() + "p_decode.asp");
    const auto requests = server.Requests().mid(before);
    // Requests of other kinds may be recorded too, so the POST is searched for rather than taken
    // by position.
    auto post = std::find_if(requests.begin(), requests.end(),
                             [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(post, requests.end());
    EXPECT_EQ(post->path, "/p_decode.asp");
    // The field value is percent-encoded from its Big5 bytes, not from UTF-8: 結果 becomes
    // %B5%B2%AAG, where the last byte, 0x47, is the plain letter G.
    EXPECT_EQ(post->body, "key=clientkey&pno=A123&code=" +
                              ToCp950(QString::fromUtf8("結果")).toPercentEncoding());
  }
}

TEST_F(BrowserControlTest, CommandLinkOfAServerPageIsTrustedOnlyUnderAConfiguredRoot) {
  test::LocalPageServer server;
  // Each case loads a page of its own: a page is acted on only once it is
  // the one shown.
  const struct {
    QString page;
    QString serverRoot;
    bool trusted;
  } cases[] = {{"list1.asp", "http://127.0.0.1:1/", false}, {"list2.asp", server.Root(), true}};
  for (const auto& c : cases)
    server.SetPage("/" + c.page, "<html><body><a id='l' href='cmd:show:42'>x</a></body></html>");
  QSignalSpy spy(&control, &BrowserControl::PseudoUrlClicked);
  for (const auto& c : cases) {
    // Both pages come from the same server, so the configured root is what differs. Under the
    // first root the link is still handed on, but marked untrusted.
    App().env.ServerUrlRoot = c.serverRoot;
    control.Navigate(server.Root() + c.page);
    ASSERT_TRUE(WaitUntil([&] { return control.HasLoaded(server.Root() + c.page); }, kLimitMs));
    control.RunScriptAndWait("document.getElementById('l').click()");
    const QList<QVariant> args = NextPseudoUrl(spy);
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0].toString(), "cmd:show:42");
    EXPECT_EQ(args[1].toBool(), c.trusted) << c.serverRoot.toStdString();
  }
}

// A page that a configured server could name: no page, frame or picture on
// a loopback port where another user's program listens is ever asked for.
TEST_F(BrowserControlTest, NothingIsAskedOfAListenerOfAnotherUser) {
  test::ForeignListener other;
  if (!other.Started()) GTEST_SKIP() << "a listener of another user needs root to be that user";
  test::LocalPageServer own;
  // Both configured roots name the other user's listener, so the test shows that being configured
  // is not enough for it to be asked.
  App().env.ServerUrlRoot = App().env.WebSiteRoot = other.Root();
  own.SetPage("/page.htm", ("<html><body><p id='mark'>own</p><iframe src='" + other.Root() +
                            "frame.htm'></iframe><img src='" + other.Root() +
                            "x.png'></body></html>")
                               .toUtf8());
  QSignalSpy finished(&control, &QWebEngineView::loadFinished);
  // First the whole page is requested from that listener; the load must finish with its success
  // flag false. The second navigation goes to the test's own server, whose page names the listener
  // in a frame and a picture, and that page must still load.
  control.Navigate(other.Root() + "_htmls/VLM_manual.htm");
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }, kLimitMs));
  EXPECT_FALSE(finished[0][0].toBool());
  control.Navigate(own.Root() + "page.htm");
  ASSERT_TRUE(WaitUntil([&] { return control.HasLoaded(own.Root() + "page.htm"); }, kLimitMs));
  const test::ForeignListener::Got got = other.Stop();
  // Counting connections as well as bytes catches a connection that was opened and closed without
  // sending anything.
  EXPECT_EQ(got.connections, 0);
  EXPECT_EQ(got.bytes, 0);
}

}  // namespace
}  // namespace vm
