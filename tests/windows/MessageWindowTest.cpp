#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/MessageTable.h"
#include "startup/skin/MessageLayout.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

constexpr int kLimitMs = 10000;

class MessageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    MessageWindow::ClearNextAnswers();
    MessageWindow::Install();
  }
  void TearDown() override {
    QObject::disconnect(&box(), &MessageWindow::MessageBoxShown, nullptr, nullptr);
    box().closeForm();
    WaitUntil([] { return !box().isVisible(); }, kLimitMs);
    RegisterMainBarWindow(nullptr);
    SetPromptHost(nullptr);
  }
  static MessageWindow& box() { return MessageWindow::Instance(); }
  template <typename T>
  static T* child(const char* name) {
    return box().findChild<T*>(name);
  }
  // Runs `act` once, as soon as the next message box is on the screen.
  static void WhenShown(std::function<void()> act) {
    QObject::connect(
        &box(), &MessageWindow::MessageBoxShown, &box(),
        [act](const QString&) { QTimer::singleShot(0, &box(), act); }, Qt::SingleShotConnection);
  }
  static QStringList ShownButtons() {
    QStringList shown;
    for (const char* name : {"cmdOK", "cmdCancel", "cmdYes", "cmdNo"})
      if (!child<QPushButton>(name)->isHidden()) shown << child<QPushButton>(name)->text();
    return shown;
  }
};

struct BoxCase {
  const char* id;
  int icon;
  const char* buttons;
  const char* captionKind;
  const char* scripted;
  const char* answer;
  QString caption;
  QStringList shownButtons;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.id << ' ' << c.buttons; }

class MessageBoxAnswers : public MessageWindowTest,
                          public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxAnswers, ShowsTheTextsAndLeavesTheAnswer) {
  const BoxCase& c = GetParam();
  QString focused;
  WhenShown([&] {
    if (QWidget* w = box().focusWidget()) focused = w->objectName();
  });
  MessageWindow::QueueNextAnswer(c.scripted);
  QString answer = Prompts().MessageBox(c.id, c.icon, c.buttons, c.captionKind);

  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(App().wait.MessageBoxReply, c.answer);
  EXPECT_EQ(box().ShownText(), ArrangeMessageText(MessageText(c.id), ""));
  EXPECT_EQ(child<QLabel>("lblCaption")->text(), c.caption);
  // The window list names the box by its title word.
  EXPECT_EQ(box().windowTitle(), c.caption.isEmpty() ? "Velmora" : c.caption);
  EXPECT_EQ(ShownButtons(), c.shownButtons);
  EXPECT_EQ(focused, PlaceMessageButtons(c.buttons, 6300, 1335).first().name);
  EXPECT_TRUE(child<QWidget>("picProgress")->isHidden());
  EXPECT_FALSE(box().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxAnswers,
    ::testing::Values(
        BoxCase{"4", 2, "YES_NO", "3", "YES", "YES", u"軟體更新"_qs, {u"是"_qs, u"否"_qs}},
        BoxCase{"47", 2, "YES_NO", "3", "NO", "NO", u"軟體更新"_qs, {u"是"_qs, u"否"_qs}},
        BoxCase{"49",
                2,
                "OK_CANCEL",
                "4",
                "CANCEL",
                "CANCEL",
                u"匯整資料"_qs,
                {u"確定"_qs, u"放棄"_qs}},
        BoxCase{"40", 2, "OK_CANCEL", "2", "OK", "OK", u"詢問"_qs, {u"確定"_qs, u"取消"_qs}},
        BoxCase{"1", 1, "OK", "1", "OK", "OK", u"錯誤"_qs, {u"確定"_qs}},
        BoxCase{"13", 1, "OK", "0", "OK", "OK", u"訊息"_qs, {u"確定"_qs}},
        // An answer the box has no button for is its cancelling answer.
        BoxCase{"471", 1, "OK", "3", "YES", "OK", u"軟體更新"_qs, {u"確定"_qs}},
        BoxCase{"15", 2, "YES_NO", "2", "OK", "NO", u"詢問"_qs, {u"是"_qs, u"否"_qs}},
        // A wait id is no message: an empty text; an unknown kind no title.
        BoxCase{"3000", 0, "OK", "7", "OK", "OK", "", {u"確定"_qs}}),
    [](const auto& info) { return "Message" + std::string(info.param.id); });

TEST_F(MessageWindowTest, KeysAndTheWindowManagerAnswerToo) {
  struct Case {
    const char* buttons;
    int key;  // 0: closed by the window manager
    const char* answer;
  };
  const Case cases[] = {{"OK", 0, "OK"},
                        {"OK_CANCEL", 0, "CANCEL"},
                        {"YES_NO", 0, "NO"},
                        {"OK_CANCEL", Qt::Key_Escape, "CANCEL"},
                        {"YES_NO", Qt::Key_Escape, "NO"},
                        // Enter presses the button with the focus: the first.
                        {"YES_NO", Qt::Key_Return, "YES"}};
  for (const Case& c : cases) {
    WhenShown([&] {
      if (c.key)
        QTest::keyClick(&box(), Qt::Key(c.key));
      else
        box().close();
    });
    EXPECT_EQ(Prompts().MessageBox("40", 2, c.buttons, "2"), c.answer) << c.buttons << c.key;
    EXPECT_EQ(App().wait.MessageBoxReply, c.answer);
  }
}

TEST_F(MessageWindowTest, MessageBoxFadesInTo240AndTakesOnlyTheFirstAnswer) {
  double opacity = 0;
  WhenShown([&] {
    WaitUntil([] { return box().windowOpacity() >= 240 / 255.0 - 1e-6; }, kLimitMs);
    opacity = box().windowOpacity();
    child<QPushButton>("cmdYes")->click();
    child<QPushButton>("cmdNo")->click();  // during the fade-out: not taken
  });
  EXPECT_EQ(Prompts().MessageBox("4", 2, "YES_NO", "3"), "YES");
  EXPECT_NEAR(opacity, 240 / 255.0, 0.01);
  EXPECT_FALSE(box().IsLoaded());
}

TEST_F(MessageWindowTest, DetailLineIsShownByExactlyOneBox) {
  App().wait.MessageDetailText = "http://127.0.0.1:1/";
  MessageWindow::QueueNextAnswer("OK");
  Prompts().MessageBox("13", 1, "OK", "0");
  EXPECT_EQ(box().ShownText(), "\r\n" + MessageText("13") + "\r\nhttp://127.0.0.1:1/");
  EXPECT_TRUE(App().wait.MessageDetailText.isEmpty());
  MessageWindow::QueueNextAnswer("OK");
  Prompts().MessageBox("13", 1, "OK", "0");
  EXPECT_EQ(box().ShownText(), "\r\n\r\n" + MessageText("13"));

  App().wait.MessageDetailText = "detail";
  Prompts().ProgressMsgBox("3000", 0, "", "0");
  EXPECT_TRUE(box().ShownText().endsWith("\r\ndetail"));
  EXPECT_TRUE(App().wait.MessageDetailText.isEmpty());
}

TEST_F(MessageWindowTest, WaitBoxChangesInPlaceAndFadesOutOnClose) {
  Prompts().ProgressMsgBox("3000", 0, "", "0");
  EXPECT_EQ(App().wait.MessageBoxReply, "OK");
  EXPECT_TRUE(box().isVisible());
  EXPECT_TRUE(box().ProgressMode());
  EXPECT_TRUE(box().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_NEAR(box().windowOpacity(), 240 / 255.0, 0.01);
  EXPECT_FALSE(child<QWidget>("picProgress")->isHidden());
  EXPECT_TRUE(ShownButtons().isEmpty());
  EXPECT_EQ(child<QLabel>("lblCaption")->text(), u"請稍候"_qs);
  EXPECT_EQ(box().windowTitle(), u"請稍候"_qs);
  QPoint place = box().pos();

  box().move(place + QPoint(40, 30));  // dragged by the learner
  Prompts().ProgressMsgBox("3004", 0, "", "1");
  EXPECT_EQ(box().pos(), place + QPoint(40, 30));
  EXPECT_EQ(box().ShownText(), ArrangeMessageText(WaitText("3004"), ""));
  EXPECT_EQ(child<QLabel>("lblCaption")->text(), "");
  EXPECT_EQ(box().windowTitle(), "Velmora");

  QWidget* flash = child<QWidget>("imgProgressFlash");
  int flashStart = flash->x();
  EXPECT_TRUE(WaitUntil([&] { return flash->x() != flashStart; }, kLimitMs));

  Prompts().closeForm();
  EXPECT_TRUE(WaitUntil([] { return !box().isVisible(); }, kLimitMs));
  Prompts().closeForm();  // no box: nothing happens
  EXPECT_FALSE(box().isVisible());
  EXPECT_FALSE(box().FadeRunning());
}

// The work after a wait often holds the thread (the row stored, the result
// page loaded): a wait box left fading meanwhile would stand half drawn on
// the screen. It goes at once when its caller closes it.
TEST_F(MessageWindowTest, WaitBoxGoesAtOnceWhenItsCallerClosesIt) {
  Prompts().ProgressMsgBox("3000", 0, "", "0");
  LetEventsRun();
  Prompts().closeForm();
  EXPECT_FALSE(box().isVisible());
  EXPECT_FALSE(box().IsLoaded());
  EXPECT_FALSE(box().FadeRunning());
}

// The wait box has no button: the window manager's close (Alt+F4) would
// leave the learner with nothing on the screen while the wait goes on. The
// box stays, at its full opacity, until its caller ends the wait.
TEST_F(MessageWindowTest, WaitBoxClosedByTheWindowManagerStaysUntilTheWaitEnds) {
  Prompts().ProgressMsgBox("3001", 0, "", "0");
  box().close();
  EXPECT_TRUE(WaitUntil([] { return !box().FadeRunning(); }, kLimitMs));
  LetEventsRun();
  EXPECT_TRUE(box().isVisible());
  EXPECT_TRUE(box().ProgressMode());
  EXPECT_NEAR(box().windowOpacity(), 240 / 255.0, 0.01);
  EXPECT_EQ(box().ShownText(), ArrangeMessageText(WaitText("3001"), ""));

  Prompts().closeForm();  // the wait ends
  EXPECT_TRUE(WaitUntil([] { return !box().isVisible(); }, kLimitMs));
}

TEST_F(MessageWindowTest, WaitBoxAskedForDuringItsFadeOutStaysUp) {
  Prompts().ProgressMsgBox("3000", 0, "", "0");
  Prompts().closeForm();
  Prompts().ProgressMsgBox("3004", 0, "", "0");
  LetEventsRun();
  EXPECT_TRUE(box().isVisible());
  EXPECT_FALSE(box().FadeRunning());
  EXPECT_NEAR(box().windowOpacity(), 240 / 255.0, 0.01);
}

TEST_F(MessageWindowTest, MessageBoxReplacesTheWaitBoxAtOnce) {
  Prompts().ProgressMsgBox("3000", 0, "", "0");
  bool waitBoxGone = false;
  WhenShown([&] {
    waitBoxGone = !box().ProgressMode() && child<QWidget>("picProgress")->isHidden();
    child<QPushButton>("cmdOK")->click();
  });
  EXPECT_EQ(Prompts().MessageBox("39", 1, "OK", "1"), "OK");
  EXPECT_TRUE(waitBoxGone);
  EXPECT_FALSE(box().isVisible());  // the wait box does not come back
  Prompts().closeForm();            // the caller's own close after its work
  EXPECT_FALSE(box().isVisible());
}

TEST_F(MessageWindowTest, WaitBoxAskedForDuringAMessageBoxFollowsIt) {
  for (bool closedMeanwhile : {false, true}) {
    WhenShown([&] {
      Prompts().ProgressMsgBox("3004", 0, "", "0");
      EXPECT_FALSE(box().ProgressMode());
      if (closedMeanwhile) Prompts().closeForm();
      child<QPushButton>("cmdNo")->click();
    });
    EXPECT_EQ(Prompts().MessageBox("4", 2, "YES_NO", "3"), "NO");
    EXPECT_EQ(App().wait.MessageBoxReply, "NO");
    EXPECT_EQ(box().isVisible(), !closedMeanwhile) << closedMeanwhile;
    if (!closedMeanwhile) {
      EXPECT_TRUE(box().ProgressMode());
      EXPECT_EQ(box().ShownText(), ArrangeMessageText(WaitText("3004"), ""));
    }
    box().Unload();
  }
}

TEST_F(MessageWindowTest, BoxAskedForDuringAnotherComesAfterIt) {
  QStringList order;
  QString innerAnswer;
  QObject::connect(&box(), &MessageWindow::MessageBoxShown, &box(),
                   [&](const QString& id) { order << id; });
  WhenShown([&] {
    // A timer of another window asks for a box while this one waits for its
    // answer; the learner then answers this one, and the other one follows.
    WhenShown([] { child<QPushButton>("cmdOK")->click(); });
    QTimer::singleShot(0, &box(), [&] { innerAnswer = Prompts().MessageBox("39", 1, "OK", "1"); });
    QTimer::singleShot(0, &box(), [] { child<QPushButton>("cmdNo")->click(); });
  });
  EXPECT_EQ(Prompts().MessageBox("4", 2, "YES_NO", "3"), "NO");
  EXPECT_EQ(order, (QStringList{"4", "39"}));
  EXPECT_EQ(innerAnswer, "OK");
  EXPECT_EQ(App().wait.MessageBoxReply, "NO");
}

// Where the shown text does not fit: the label is shorter than its text at
// its width (with the fonts found here), or it reaches into the row of the
// buttons and the wait bar, or that row leaves the window. Empty when it fits.
QString MessageWindowTest_Unfit() {
  auto* label = MessageWindow::Instance().findChild<QLabel*>("lblMessage");
  const int needed = label->heightForWidth(label->width());
  QString unfit;
  if (needed > label->height())
    unfit += QString("text needs %1 px, label %2 px; ").arg(needed).arg(label->height());
  for (const char* name : {"cmdOK", "cmdCancel", "cmdYes", "cmdNo", "picProgress"}) {
    auto* control = MessageWindow::Instance().findChild<QWidget*>(name);
    if (control->isHidden()) continue;
    if (label->geometry().bottom() >= control->y())
      unfit += QString("label reaches %1; ").arg(name);
    if (control->geometry().bottom() >= MessageWindow::Instance().height())
      unfit += QString("%1 leaves the window; ").arg(name);
  }
  return unfit;
}

TEST_F(MessageWindowTest, EveryMessageAndWaitTextFitsTheBox) {
  const QString detail = "http://engine.velmora.example:8080/p_passWebEngine.asp";
  QString unfit;
  QObject::connect(&box(), &MessageWindow::MessageBoxShown, &box(), [&](const QString& id) {
    const QString why = MessageWindowTest_Unfit();
    if (!why.isEmpty()) unfit += "message " + id + ": " + why + "\n";
  });
  struct Shown {
    QString id;
    QString detail;
  };
  QList<Shown> messages;
  for (const QString& id : MessageIds()) messages << Shown{id, ""};
  // Messages that can come with the web engine's address under them.
  for (const char* id : {"1", "39", "16001"}) messages << Shown{id, detail};
  for (const Shown& m : messages) {
    App().wait.MessageDetailText = m.detail;
    MessageWindow::QueueNextAnswer("CANCEL");
    Prompts().MessageBox(m.id, 1, MessageUseOf(m.id)->buttons, "0");
  }
  for (const QString& id : WaitIds()) {
    for (const QString& line : {QString(), detail}) {
      App().wait.MessageDetailText = line;
      Prompts().ProgressMsgBox(id, 0, "", "0");
      const QString why = MessageWindowTest_Unfit();
      if (!why.isEmpty())
        unfit += "wait " + id + (line.isEmpty() ? "" : "+detail") + ": " + why + "\n";
    }
  }
  EXPECT_TRUE(unfit.isEmpty()) << unfit.toStdString();
}

TEST_F(MessageWindowTest, AlwaysOnTopBarSitsAboveTheOpenBox) {
  QWidget bar(nullptr, Qt::Window | Qt::FramelessWindowHint);
  bar.setGeometry(300, 400, 533, 101);
  RegisterMainBarWindow(&bar);
  struct Case {
    const char* alwaysOnTop;
    bool mainOpen;
    bool moved;
  };
  const Case cases[] = {{"1", true, true}, {"0", true, false}, {"1", false, false}};
  for (const Case& c : cases) {
    App().account.alwaysOnTop = c.alwaysOnTop;
    App().windows.MainOpen = c.mainOpen;
    int barBottomWhileOpen = 0, boxTop = 0, barTopWhileOpen = 0;
    WhenShown([&] {
      barTopWhileOpen = bar.y();
      barBottomWhileOpen = bar.y() + bar.height();
      boxTop = box().y();
      child<QPushButton>("cmdOK")->click();
    });
    Prompts().MessageBox("13", 1, "OK", "0");
    if (c.moved)
      EXPECT_EQ(barBottomWhileOpen, boxTop);
    else
      EXPECT_EQ(barTopWhileOpen, 400);
    EXPECT_EQ(bar.pos(), QPoint(300, 400));
  }
}

}  // namespace
}  // namespace vm
