#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include "checking/ui/ClipboardMenu.h"
#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/WindowHelpers.h"
#include "tests/mainbar/MainBarFixture.h"

namespace vm::test {
namespace {

const QString kPlaceholder =
    QString::fromUtf8("請在此輸入您的句子（每次一句）輸入完後請按[Enter]開始");

class MainBarWindowTest : public MainBarTest {
 protected:
  static InputBox* Input() { return Bar().txtInput(); }
  // Gives the input box the focus as the learner's click does.
  static void FocusTheInput() {
    Bar().FocusInput();
    ASSERT_TRUE(WaitUntil([] { return App().windows.InputHasFocus; }, kLimitMs));
  }
  static void FocusElsewhere() {
    Bar().FocusHiddenBox();
    ASSERT_TRUE(WaitUntil([] { return !App().windows.InputHasFocus; }, kLimitMs));
  }
  // The colour of the input's text at a position.
  static quint32 ColourAt(int position) {
    QTextCursor cursor(Input()->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color().rgb() & 0xFFFFFFu;
  }
};

TEST_F(MainBarWindowTest, LoadPlacesTheBarShortAtTheRightEdgeAndFadesInToTheChosenOpacity) {
  App().account.transformValue = 245;
  App().account.alwaysOnTop = "1";
  LoadBar();

  EXPECT_TRUE(App().windows.MainOpen);
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(App().windows.FormAlphaMax, 245);
  EXPECT_NEAR(Bar().windowOpacity(), 245 / 255.0, 0.01);
  // Placed for the extended height, then collapsed at the top-left corner.
  EXPECT_NEAR(LeftTwips(&Bar()), ScreenWidthTwips() - 533 * 15, 15);
  EXPECT_NEAR(TopTwips(&Bar()), (ScreenHeightTwips() - 145 * 15) / 2, 15);
  EXPECT_EQ(Bar().size(), QSize(533, 101));
  EXPECT_FALSE(App().windows.MenuExtended);
  EXPECT_TRUE(Bar().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Input()->Text(), kPlaceholder);
  EXPECT_EQ(Input()->FontName(), InputBox::kPlaceholderFont);
  EXPECT_FALSE(App().windows.InputStyleOn);
  EXPECT_FALSE(Bar().imgMenu(10)->isVisibleTo(&Bar()));
  EXPECT_TRUE(Bar().imgMenu(9)->isVisibleTo(&Bar()));
  EXPECT_EQ(Bar().imgMenu(8)->toolTip(), QString::fromUtf8("結束離開"));
  EXPECT_TRUE(Bar().picScroll(0)->isEnabled());
  // The first load starts the splash on its way out.
  EXPECT_TRUE(App().windows.SplashOpen);
}

TEST_F(MainBarWindowTest, ReloadFromTheSettingsKeepsPlaceTextAndStyleAndFadesInAgain) {
  LoadBar();
  FocusTheInput();
  QTest::keyClicks(Input(), "I like it");
  FocusElsewhere();
  SplashWindow::Instance().Unload();
  MoveTwips(&Bar(), 1500, 3000);

  App().account.alwaysOnTop = "0";
  App().account.InputFontSize = 15;
  App().windows.SetupReload = true;
  Bar().Form_Load();
  App().windows.SetupReload = false;

  EXPECT_EQ(App().windows.FormAlphaMax, 0);
  EXPECT_TRUE(Bar().FadeTimerRunning());
  EXPECT_NEAR(LeftTwips(&Bar()), 1500, 15);
  EXPECT_NEAR(TopTwips(&Bar()), 3000, 15);
  EXPECT_EQ(Input()->Text(), "I like it");
  EXPECT_TRUE(App().windows.InputStyleOn);
  EXPECT_EQ(Input()->FontSize(), 15);
  QTextCursor cursor(Input()->document());
  cursor.setPosition(3);
  EXPECT_EQ(cursor.charFormat().fontPointSize(), 15);
  EXPECT_EQ(ColourAt(2), 0xFFCC00u);
  EXPECT_FALSE(Bar().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(App().windows.SplashOpen);
  ASSERT_TRUE(WaitUntil([] { return !Bar().FadeTimerRunning(); }, kLimitMs));
  EXPECT_EQ(App().windows.FormAlphaMax, App().account.transformValue);
}

// Records, in order, which windows were shown and when the bar was raised.
class StackingLog : public QObject {
 public:
  explicit StackingLog(QWidget* bar) : bar_(bar) { qApp->installEventFilter(this); }
  ~StackingLog() override { qApp->removeEventFilter(this); }
  QStringList events;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window->isWindow()) {
      if (window == bar_ && event->type() == QEvent::ZOrderChange) events << "bar raised";
      if (window != bar_ && event->type() == QEvent::Show) events << window->objectName();
    }
    return false;
  }

 private:
  QWidget* bar_;
};

TEST_F(MainBarWindowTest, AlwaysOnTopBarIsRaisedAfterAnyOtherWindowIsShown) {
  LoadBar();
  for (const char* onTop : {"1", "0"}) {
    SCOPED_TRACE(onTop);
    App().account.alwaysOnTop = onTop;
    StackingLog log(&Bar());
    SuggestWindow().ShowWindow();
    LetEventsRun();
    const QStringList expected =
        onTop == QString("1") ? QStringList{"frmSuggest", "bar raised"} : QStringList{"frmSuggest"};
    EXPECT_EQ(log.events, expected);
    SuggestWindow().Unload();
  }

  // A window that is to stay on top itself (the wait box) stays above.
  App().account.alwaysOnTop = "1";
  StackingLog log(&Bar());
  QWidget waitBox(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  waitBox.setObjectName("waitBox");
  waitBox.show();
  LetEventsRun();
  EXPECT_EQ(log.events, QStringList{"waitBox"});
}

// Parked during an essay's input, the bar is hidden; the browser window raised
// meanwhile would cover it when it comes back, as a window mapped again keeps
// its old place in the stack without a window manager.
TEST_F(MainBarWindowTest, AlwaysOnTopBarComingBackFromItsParkingPlaceIsRaised) {
  LoadBar();
  for (const char* onTop : {"1", "0"}) {
    SCOPED_TRACE(onTop);
    App().account.alwaysOnTop = onTop;
    Bar().Park();
    LetEventsRun();
    StackingLog log(&Bar());
    Bar().Unpark();
    LetEventsRun();
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_EQ(log.events, onTop == QString("1") ? QStringList{"bar raised"} : QStringList{});
  }
}

// Where no window manager raises, activates or moves windows (a bare X
// server, the virtual display of a run without one), the bar does it
// itself: its menu opens under the mouse although another window took the
// activation, a click raises and activates it, and its background drags it.
TEST_F(MainBarWindowTest, BarOpensOnHoverAfterAnotherWindowAndIsRaisedAndDraggedByClicks) {
  App().account.alwaysOnTop = "0";
  LoadBar();
  QWidget resultPage;
  resultPage.setObjectName("resultPage");
  resultPage.setGeometry(Bar().x() - 400, Bar().y(), 300, 200);
  resultPage.show();
  resultPage.activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &resultPage; }, kLimitMs));
  ASSERT_FALSE(App().windows.MenuExtended);

  QCursor::setPos(Bar().mapToGlobal(QPoint(200, 50)));
  EXPECT_TRUE(WaitUntil([] { return App().windows.MenuExtended; }, kLimitMs));
  QCursor::setPos(resultPage.mapToGlobal(QPoint(50, 50)));
  EXPECT_TRUE(WaitUntil([] { return !App().windows.MenuExtended; }, kLimitMs));

  StackingLog log(&Bar());
  QWindow* bar = Bar().windowHandle();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(200, 20));
  EXPECT_TRUE(WaitUntil([] { return QApplication::activeWindow() == &Bar(); }, kLimitMs));
  EXPECT_TRUE(log.events.contains("bar raised")) << log.events.join('|').toStdString();

  // The pointer goes 50 left and 40 down; the bar follows it, so the
  // pointer is back at its place in the bar when the button comes up.
  const QPoint start = Bar().pos();
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 20));
  QTest::mouseMove(bar, QPoint(150, 60));
  EXPECT_TRUE(WaitUntil([&] { return Bar().pos() == start + QPoint(-50, 40); }, kLimitMs));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(200, 20));
  LetEventsRun();
  EXPECT_EQ(Bar().pos(), start + QPoint(-50, 40));
}

TEST_F(MainBarWindowTest, CampusEditionWithoutLoginUnloadsAtOnce) {
  App().env.EditionCode = "VLQ";
  Bar().Load();
  EXPECT_FALSE(App().windows.MainOpen);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_FALSE(App().windows.SplashOpen);
}

TEST_F(MainBarWindowTest, MenuRowExtendsUnderTheMouseAndStaysWhileTheLearnerTypes) {
  LoadBar();
  const QPoint corner = Bar().pos();
  const QPoint inside = corner + QPoint(200, 50);
  const QPoint outside = corner + QPoint(-50, 50);
  struct Step {
    const char* what;
    QPoint mouse;
    bool inputFocused;
    bool essay;
    bool extended;
  };
  const Step steps[] = {
      {"mouse inside", inside, false, false, true},
      {"on the left edge", corner + QPoint(0, 50), false, false, false},
      {"inside again", inside, false, false, true},
      {"outside while typing", outside, true, false, true},
      {"outside, input left", outside, false, false, false},
      {"inside during an essay check", inside, false, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.inputFocused) FocusTheInput();
    if (!s.inputFocused && App().windows.InputHasFocus) FocusElsewhere();
    App().handoff.EssayChecking = s.essay;
    Bar().MouseAt(s.mouse);
    EXPECT_EQ(App().windows.MenuExtended, s.extended);
    EXPECT_EQ(Bar().height(), s.extended ? 145 : 101);
    EXPECT_EQ(Bar().pos(), corner);
  }
}

TEST_F(MainBarWindowTest, InputSwitchesBetweenPlaceholderAndTypingStyle) {
  LoadBar();
  FocusTheInput();
  EXPECT_EQ(Input()->Text(), "");
  EXPECT_EQ(Input()->FontName(), InputBox::kTypingFont);
  EXPECT_TRUE(App().windows.InputStyleOn);
  QTest::keyClicks(Input(), "Hi");
  EXPECT_EQ(ColourAt(0), 0xFFCC00u);

  // A box left with text keeps it; an emptied box shows the placeholder again.
  FocusElsewhere();
  EXPECT_EQ(Input()->Text(), "Hi");
  FocusTheInput();
  EXPECT_EQ(Input()->Text(), "Hi");
  Input()->SetText("");
  FocusElsewhere();
  EXPECT_EQ(Input()->Text(), kPlaceholder);
  EXPECT_FALSE(App().windows.InputStyleOn);

  // During an essay check the text the essay put into the box stays.
  App().handoff.EssayChecking = true;
  FocusTheInput();
  EXPECT_EQ(Input()->Text(), kPlaceholder);
  EXPECT_TRUE(App().windows.InputStyleOn);
}

TEST_F(MainBarWindowTest, KeysTypedIntoTheInputPassTheFilterAndEnterNeverBreaksTheLine) {
  LoadBar();
  FocusTheInput();
  QTest::keyClicks(Input(), "a(b&c)@d/e");
  EXPECT_EQ(Input()->Text(), "abcde");
  Input()->SetText("   ");
  QTest::keyClick(Input(), Qt::Key_Return);
  QTest::keyClick(Input(), Qt::Key_Enter, Qt::ShiftModifier);
  EXPECT_EQ(Input()->Text(), "   ");
  EXPECT_TRUE(prompts_.shown.isEmpty());
  EXPECT_TRUE(prompts_.progress.isEmpty());

  // The lower scroll button moves the caret one line down.
  Input()->SetText(QString("word ").repeated(40));
  Input()->SetSelection(0, 0);
  Bar().picScroll_MouseUp(1);
  EXPECT_TRUE(WaitUntil([] { return Input()->SelStart() > 0; }, kLimitMs));
}

TEST_F(MainBarWindowTest, RightButtonReleaseInTheInputPopsUpTheClipboardMenu) {
  LoadBar();
  QTest::mouseClick(Input()->viewport(), Qt::LeftButton);
  EXPECT_FALSE(Bar().frmMenu().mnuTextPopup()->isVisible());
  QTest::mouseClick(Input()->viewport(), Qt::RightButton);
  EXPECT_TRUE(WaitUntil([] { return Bar().frmMenu().mnuTextPopup()->isVisible(); }, kLimitMs));
  QStringList captions;
  for (QAction* item : Bar().frmMenu().mnuTextPopup()->actions()) captions << item->text();
  EXPECT_EQ(captions, (QStringList{QString::fromUtf8("複製(&C)\tCtrl+C"),
                                   QString::fromUtf8("剪下(&X)\tCtrl+X"),
                                   QString::fromUtf8("貼上(&V)\tCtrl+V")}));
  Bar().frmMenu().mnuTextPopup()->hide();
}

TEST_F(MainBarWindowTest, ClosingTheBarAsksFirstLikeTheQuitPicture) {
  LoadBar();
  prompts_.answers = {"CANCEL"};
  EXPECT_FALSE(Bar().close());
  ASSERT_TRUE(WaitUntil([this] { return !prompts_.shown.isEmpty(); }, kLimitMs));
  EXPECT_EQ(prompts_.shown, QStringList{"40"});
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_TRUE(App().windows.MainOpen);
}

TEST_F(MainBarWindowTest, FadeOutUnloadsEveryWindowAndEndsTheProgram) {
  LoadBar();
  ASSERT_TRUE(App().windows.SplashOpen);
  Bar().DoCloseAppEffect();
  EXPECT_EQ(App().windows.AlphaStep, -10);
  ASSERT_TRUE(WaitUntil([this] { return programEnds_ > 0; }, kLimitMs));
  EXPECT_EQ(programEnds_, 1);
  EXPECT_EQ(App().windows.FormAlphaMax, 0);
  EXPECT_FALSE(App().windows.MainOpen);
  EXPECT_FALSE(App().windows.SplashOpen);
  EXPECT_FALSE(Bar().isVisible());
}

}  // namespace
}  // namespace vm::test
