#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/Database.h"
#include "startup/SettingsFile.h"
#include "tests/app/AppStartFixture.h"
#include "tests/requests/SilentListener.h"
#include "tests/support/PageHold.h"

namespace vm::test {
namespace {

using namespace std::chrono_literals;

constexpr char kPno[] = "20240001";
const QString kConn = QStringLiteral("p_getconn.asp");
const QString kVersion = QStringLiteral("p_getversion.asp");

// The limits of the table, small: the start-up's requests together get
// kBudgetMs, a quiet synchronisation run's kQuietSyncMs, the reachability test
// kReachMs; any other request would wait kOrdinaryMs. A start-up or a quit
// that kept to its budget ends long before a single ordinary limit could run
// out, whatever else slows the machine down.
constexpr int kBudgetMs = 2000;
constexpr int kQuietSyncMs = 1500;
constexpr int kReachMs = 1000;
constexpr int kOrdinaryMs = 40000;
constexpr auto kLate = 700ms;  // each page answers late, within the reachability test's limit

void setSmallLimits() {
  Environment& env = App().env;
  env.StartupRequestBudgetMs = kBudgetMs;
  env.QuietSyncBudgetMs = kQuietSyncMs;
  env.OnlineTestTimeoutMs = kReachMs;
  env.RequestConnectTimeoutMs = kOrdinaryMs;
  env.RequestTotalTimeoutMs = kOrdinaryMs;
}

// What the server does.
enum class Shape {
  Good,              // answers every page at once
  Down,              // nothing listens on its port
  Silent,            // takes connections, never answers
  EveryPageHangs,    // answers no page (the pages asked are seen)
  AllLate,           // every page answers kLate late
  SettingsThenHang,  // the settings answer, then every page but the reachability test hangs
  VersionHangs,      // the version page hangs
  BigVersionHangs,   // version "vlm" answers, version "big" hangs
  ChecksumHangs,     // the synchronisation's checksum page hangs
  UploadHangs,       // the upload page hangs
};

// The local server with the learner's account and the program's own
// version, which takes its shape on ShapeIt().
class ShapedServer {
 public:
  explicit ShapedServer(Shape shape) : shape_(shape) {
    server_.Start(0);
    server_.AddAccount(kPno, "pass1234");
    server_.SetVersion("vlm", ProgramVersionText());
    server_.SetVersion("big", ProgramVersionText());
  }
  ~ShapedServer() {
    hold_.reset();
    delay_.reset();
    server_.Stop();
  }
  ShapedServer(const ShapedServer&) = delete;
  ShapedServer& operator=(const ShapedServer&) = delete;

  void ShapeIt() {
    server_.ClearReceived();
    switch (shape_) {
      case Shape::Good:
        break;
      case Shape::Down:
        down_ = ClosedPortRoot();
        break;
      case Shape::Silent:
        silent_ = std::make_unique<SilentListener>();
        break;
      case Shape::EveryPageHangs:
        hold_ = PageHold::AllBut(server_, {});
        break;
      case Shape::AllLate:
        delay_ = std::make_unique<PageDelay>(server_, kLate);
        break;
      case Shape::SettingsThenHang:
        hold_ = PageHold::AllBut(server_, {kConn, "p_getusersettings.asp"});
        break;
      case Shape::VersionHangs:
        hold_ = std::make_unique<PageHold>(server_, QStringList{kVersion});
        break;
      case Shape::BigVersionHangs:
        hold_ = PageHold::After(server_, kVersion, 1);
        break;
      case Shape::ChecksumHangs:
        hold_ = std::make_unique<PageHold>(server_, QStringList{"p_sync_checksum.asp"});
        break;
      case Shape::UploadHangs:
        hold_ = std::make_unique<PageHold>(server_, QStringList{"p_update_err_rec.asp"});
        break;
    }
  }
  // Requests the hold keeps waiting so far.
  int Held() const { return hold_ ? hold_->Held() : 0; }
  QString Root() const {
    if (!down_.isEmpty()) return down_;
    return silent_ ? silent_->Root() : server_.Root();
  }
  standin::LocalServer& Server() { return server_; }

 private:
  Shape shape_;
  standin::LocalServer server_;
  std::unique_ptr<SilentListener> silent_;
  QString down_;
  std::unique_ptr<PageHold> hold_;
  std::unique_ptr<PageDelay> delay_;
};

class StartupBudgetTest : public AppStartTest {
 protected:
  // A program folder whose debug.ini names `root`, the learner's account in
  // setup.set (or none), and the table's limits.
  void Prepare(const QString& root, const QString& pno) {
    startup_.reset();
    shown_.clear();
    ResetAppState();
    App().env.ProgramFolder = program_.path();
    WriteDebugIni({"VLM_ServerUrlRoot=" + root, "VLM_UpdaterUrlRoot=" + kUpdateHost});
    QDir().mkpath(BaseFile("velmora"));
    ReadWriteSetFile(BaseFile("velmora/setup.set"), "W", "Pno", pno);
    setSmallLimits();
  }

  void CloseWindows() {
    MessageWindow::ClearNextAnswers();
    SplashWindow::Instance().Unload();
    if (App().windows.MainOpen) MainBar().Unload();
  }

  // A new sentence of the learner's that has not reached the server.
  static void WriteANewRow() {
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    // The base folder is the same for every case: the row of the case before goes.
    ASSERT_TRUE(db && db->Exec("DELETE FROM oksentence WHERE sentence = 'Not sent yet.'"));
    ASSERT_TRUE(
        db->Exec("INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, "
                 "essaySId, haveHtm) VALUES ('99999999900001', 'N', 'Not sent yet.', "
                 "'2026-01-02', 'N', '0', '0', 'N')"));
  }

  // A start of the returning learner against the server as it answers,
  // after which they write a new sentence.
  void StartOnceAndWriteANewRow(ShapedServer& server) {
    Prepare(server.Root(), kPno);
    ASSERT_EQ(Start(), StartupOutcome::Running);
    WriteANewRow();
    CloseWindows();
  }
};

QString newRowFlag() {
  std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
  return db ? db->FirstField("SELECT upload FROM oksentence WHERE sentence = 'Not sent yet.'")
                  .toString()
            : QString();
}

// Against every shape of server, the start-up's requests keep to one budget:
// the main bar is usable long before one ordinary limit could have run out,
// what the budget did not reach is skipped as on the offline path (message 1
// once), and a new row the quiet synchronisation could not send stays new.
TEST_F(StartupBudgetTest, EveryServerShapeGivesAUsableBarWithinTheBudget) {
  const struct {
    const char* what;
    Shape shape;
    bool account;
    QStringList messages;
    QStringList asked;  // the pages the server was asked, where the case tells
  } cases[] = {
      {"silent, no account", Shape::Silent, false, {"1"}, {}},
      {"silent, account", Shape::Silent, true, {"1"}, {}},
      // The news is not asked before the reachability test has answered.
      {"no page answers, no account", Shape::EveryPageHangs, false, {"1"}, {kConn}},
      {"no page answers, account", Shape::EveryPageHangs, true, {"1"}, {kConn}},
      {"every page late, no account", Shape::AllLate, false, {"1"}, {}},
      {"every page late, account", Shape::AllLate, true, {"1"}, {}},
      {"settings answer, then the rest hangs", Shape::SettingsThenHang, true, {"1"}, {}},
      {"version page hangs", Shape::VersionHangs, true, {"1"}, {}},
      {"version vlm answers, big hangs", Shape::BigVersionHangs, true, {"1"}, {}},
      {"checksum page hangs", Shape::ChecksumHangs, true, {}, {}},
      {"upload page hangs", Shape::UploadHangs, true, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShapedServer server(c.shape);
    if (c.account) StartOnceAndWriteANewRow(server);
    server.ShapeIt();
    Prepare(server.Root(), c.account ? kPno : "");
    MessageWindow::QueueNextAnswer("OK");

    QElapsedTimer took;
    took.start();
    ASSERT_EQ(Start(), StartupOutcome::Running);
    EXPECT_LT(took.elapsed(), kOrdinaryMs / 2);
    EXPECT_TRUE(MainBarUsable());
    EXPECT_EQ(shown_, c.messages);
    if (c.account) EXPECT_EQ(newRowFlag(), "N");
    if (!c.asked.isEmpty()) EXPECT_EQ(PagesAsked(server.Server()), c.asked);
    CloseWindows();
  }
}

// Quitting with a new row against every shape of server: the upload keeps to
// the quiet run's budget, the program ends long before one ordinary limit
// could have run out, and the row the server did not confirm stays new for
// the next run. (Each quit runs in a process of its own: a program quits
// once.)
TEST_F(StartupBudgetTest, QuitAgainstEveryServerShapeEndsWithinTheBudget) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto quitAgainst = [this](Shape shape) {
    ShapedServer server(shape);
    Prepare(server.Root(), kPno);
    if (Start() != StartupOutcome::Running) ::_exit(2);
    WriteANewRow();
    server.ShapeIt();
    App().env.ServerUrlRoot = server.Root();
    MessageWindow::QueueNextAnswer("OK");
    QElapsedTimer sinceConfirmed;
    QTimer::singleShot(0, [&sinceConfirmed] {
      sinceConfirmed.start();
      MainBar().imgMenu_Click(8);
    });
    const int code = RunProgramLoop();
    const qint64 took = sinceConfirmed.elapsed();
    const QString flag = newRowFlag();
    std::fprintf(stderr, "loop %d, %lld ms, row %s\n", code, static_cast<long long>(took),
                 qPrintable(flag));
    std::fflush(nullptr);
    ::_exit(code == 0 && took < kOrdinaryMs / 2 && flag == "N" ? 0 : 1);
  };
  for (const Shape shape :
       {Shape::Silent, Shape::AllLate, Shape::ChecksumHangs, Shape::UploadHangs}) {
    SCOPED_TRACE(static_cast<int>(shape));
    EXPECT_EXIT(quitAgainst(shape), ::testing::ExitedWithCode(0), "");
  }
}

// Notes whether the main bar, once shown, is parked (moved away and hidden).
class BarWatch : public QObject {
 public:
  explicit BarWatch(QWidget* bar) : bar_(bar) { bar_->installEventFilter(this); }
  ~BarWatch() override { bar_->removeEventFilter(this); }
  bool shown = false;
  bool parked = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) shown = true;
    if (shown && event->type() == QEvent::Hide) parked = true;
    return false;
  }

 private:
  QWidget* bar_;
};

// The returning learner clicks into the bar as it shows and types a sentence
// and Enter while the start-up's quiet synchronisation runs. The keys go
// where the keyboard goes: to the window that has the focus. Against a
// server the start found offline, or with nothing to send, the run leaves
// the bar alone; when it must park the bar to send a row, the keys typed
// meanwhile go into the box once it is back. The sentence reaches the check
// whole, never lost.
TEST_F(StartupBudgetTest, SentenceTypedAsTheBarFirstShowsIsNeverLost) {
  const struct {
    const char* what;
    Shape shape;
    bool rowToSend;  // the run must park the bar
  } cases[] = {
      {"server down", Shape::Down, false},
      {"silent server", Shape::Silent, false},
      {"good server, nothing to send (its checksum page slow)", Shape::ChecksumHangs, false},
      {"good server, a row to send (its upload slow)", Shape::UploadHangs, true},
  };
  const QString typed = QStringLiteral("I am here.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShapedServer server(c.shape);
    StartOnceAndWriteANewRow(server);
    if (!c.rowToSend) {
      std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
      ASSERT_TRUE(db && db->Exec("UPDATE oksentence SET upload = 'Y'"));
    }
    server.ShapeIt();
    Prepare(server.Root(), kPno);

    BarWatch watch(&MainBar());
    // The learner: from the bar's first showing (against a slow server, from
    // the moment the run waits on it) a click into the box while the bar is
    // there, then one key every few milliseconds.
    const bool waitForTheRun = c.shape == Shape::ChecksumHangs || c.shape == Shape::UploadHangs;
    int typedKeys = -1;
    QTimer learner;
    learner.setInterval(7);
    QObject::connect(&learner, &QTimer::timeout, [&] {
      if (typedKeys < 0) {
        if (!App().windows.MainOpen || !watch.shown) return;
        if (waitForTheRun && server.Held() == 0) return;
        if (MainBar().isVisible()) MainBar().FocusInput();
      } else if (QWindow* focus = QGuiApplication::focusWindow()) {
        if (typedKeys < typed.size())
          QTest::keyClick(focus, typed.at(typedKeys).toLatin1());
        else
          QTest::keyClick(focus, Qt::Key_Return);
      }
      if (++typedKeys > typed.size()) learner.stop();
    });
    std::optional<QString> checkedText;
    const QMetaObject::Connection checkBegan = QObject::connect(
        &MessageWindow::Instance(), &MessageWindow::WaitBoxShown, [&](const QString& id) {
          if (id == "3000" && !checkedText) checkedText = MainBar().InputText();
        });
    MessageWindow::QueueNextAnswer("OK");
    learner.start();
    ASSERT_EQ(Start(), StartupOutcome::Running);
    EXPECT_TRUE(WaitUntil([&] { return checkedText.has_value(); }, kLimitMs / 3))
        << "the sentence went nowhere; the box holds '" << MainBar().InputText().toStdString()
        << "'";
    learner.stop();
    QObject::disconnect(checkBegan);
    EXPECT_EQ(checkedText.value_or(QString()), typed);
    EXPECT_EQ(watch.parked, c.rowToSend);
    WaitUntil([] { return !App().handoff.CheckBusy; }, kLimitMs);
    CloseWindows();
  }
}

}  // namespace
}  // namespace vm::test
