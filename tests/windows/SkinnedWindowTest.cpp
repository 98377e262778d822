#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinnedWindow.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

constexpr int kLimitMs = 10000;

QPixmap Filled(const QColor& colour, int width = 40, int height = 20) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return QPixmap::fromImage(image);
}

// A background whose left half is magenta: cut away.
QPixmap HalfMagenta() {
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::darkBlue);
  QPainter(&image).fillRect(0, 0, 20, 20, QColor(255, 0, 255));
  return QPixmap::fromImage(image);
}

TEST(SkinnedWindow, OpensFadesInAndClosesThroughItsClosePicture) {
  bool openFlag = false;
  SkinnedWindow window(&openFlag);
  window.SetBackground(Filled(Qt::darkGreen, 200, 100));
  SkinButton* close = window.AddCloseButton(2400, 150);
  EXPECT_EQ(window.size(), QSize(200, 100));
  EXPECT_EQ(close->pos(), QPoint(160, 10));
  EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);

  window.MarkLoaded();
  window.BeginFadeIn(240);
  window.show();
  EXPECT_TRUE(openFlag);
  ASSERT_TRUE(WaitUntil([&] { return window.Fade().fadeInDone(); }, kLimitMs));
  EXPECT_NEAR(window.windowOpacity(), 240 / 255.0, 0.01);

  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.IsLoaded(); }, kLimitMs));
  EXPECT_FALSE(openFlag);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Fade().current(), 0);
}

TEST(SkinnedWindow, StandardFadeInTargetsTheMainBarsOpacityOfTheMoment) {
  SkinnedWindow window;
  App().windows.FormAlphaMax = 50;  // the main bar is still fading in
  window.BeginStandardFadeIn();
  EXPECT_EQ(window.Fade().target(), 50);
  ASSERT_TRUE(WaitUntil([&] { return !window.FadeRunning(); }, kLimitMs));
  EXPECT_NEAR(window.windowOpacity(), 50 / 255.0, 0.01);
  ResetAppState();
}

TEST(SkinnedWindow, MagentaPartsOfTheBackgroundAreCutAway) {
  SkinnedWindow window;
  window.SetBackground(HalfMagenta());
  EXPECT_FALSE(window.mask().contains(QPoint(5, 10)));
  EXPECT_TRUE(window.mask().contains(QPoint(30, 10)));
}

TEST(SkinnedWindow, LiveOpacityReachesLoadedWindowsOnlyAndIsClamped) {
  SkinnedWindow loaded, unloaded;
  loaded.MarkLoaded();
  SetFormOpacity(&unloaded, 100);
  struct Case {
    int opacity;
    double shown;
  };
  for (Case c : {Case{150, 150 / 255.0}, Case{300, 1.0}, Case{-3, 0.0}}) {
    SkinnedWindow::ApplyLiveOpacity(c.opacity);
    EXPECT_NEAR(loaded.windowOpacity(), c.shown, 0.01) << c.opacity;
    EXPECT_NEAR(unloaded.windowOpacity(), 100 / 255.0, 0.01);
  }
}

TEST(SkinButton, ShowsHoverPressedAndNormalPicturesAndClicks) {
  QWidget parent;
  parent.resize(100, 100);
  QPixmap off = Filled(Qt::red), over = Filled(Qt::green), on = Filled(Qt::blue);
  SkinButton button(&parent, off, over, on);
  QSignalSpy clicks(&button, &SkinButton::clicked);
  auto shows = [&](const QPixmap& picture) {
    return button.pixmap().toImage() == picture.toImage();
  };
  EXPECT_TRUE(shows(off));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&button, &enter);
  EXPECT_TRUE(shows(over));
  QTest::mousePress(&button, Qt::RightButton);
  EXPECT_TRUE(shows(over));
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_TRUE(shows(on));
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_TRUE(shows(off));
  EXPECT_EQ(clicks.count(), 1);
  // Released outside: no click.
  QTest::mousePress(&button, Qt::LeftButton);
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_EQ(clicks.count(), 1);
}

TEST(WindowHelpers, CentresParksAndPutsBack) {
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.resize(420, 170);
  CenterForm(&window);
  EXPECT_DOUBLE_EQ(LeftTwips(&window),
                   TwipsFromPixels(PixelsFromTwips((ScreenWidthTwips() - 6300) / 2)));
  EXPECT_DOUBLE_EQ(TopTwips(&window),
                   TwipsFromPixels(PixelsFromTwips((ScreenHeightTwips() - 2550) / 2)));

  MoveTwips(&window, 3000, 4500);
  double remembered = ParkWindow(&window);
  EXPECT_EQ(window.pos(), QPoint(-1333, 300));
  UnparkWindow(&window, remembered);
  EXPECT_EQ(window.pos(), QPoint(200, 300));
}

TEST(WindowHelpers, AParkedWindowIsHiddenAndItsLeftStaysParked) {
  struct Case {
    const char* name;
    bool shown;
    std::function<void(QWidget&)> park;
  };
  const Case cases[] = {
      {"parked", true, [](QWidget& w) { ParkWindow(&w); }},
      {"moved to the parked Left", true, [](QWidget& w) { SetLeftTwips(&w, kParkedLeftTwips); }},
      {"parked while hidden", false, [](QWidget& w) { ParkWindow(&w); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(420, 170);
    MoveTwips(&window, 3000, 4500);
    window.setVisible(c.shown);
    c.park(window);
    // A window manager that keeps windows on the screen finds nothing to
    // bring back: the window is not shown.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(LeftTwips(&window), kParkedLeftTwips);
    // Even where the window was pulled back, other windows read the Left
    // of the parked place.
    window.move(0, window.y());
    EXPECT_EQ(LeftTwips(&window), kParkedLeftTwips);
    EXPECT_DOUBLE_EQ(TopTwips(&window), 4500);

    UnparkWindow(&window, 3000);
    EXPECT_EQ(window.isVisible(), c.shown);
    EXPECT_EQ(window.pos(), QPoint(200, 300));
    EXPECT_DOUBLE_EQ(LeftTwips(&window), 3000);
  }
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST(WindowHelpers, NamedFacesShowTheirInstalledStandIns) {
  InstallFontStandIns();
  struct Case {
    const char* face;
    QStringList shown;  // any of these
  };
  const Case cases[] = {
      {"Arial", {"Liberation Sans", "DejaVu Sans"}},
      {"Cambria", {"Liberation Serif", "DejaVu Serif"}},
      {"標楷體", {"AR PL UKai TW"}},
      {"新細明體", {"Noto Serif CJK TC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const QFontInfo shown(QFont(QString::fromUtf8(c.face)));
    EXPECT_TRUE(c.shown.contains(shown.family())) << shown.family().toStdString();
  }
}

}  // namespace
}  // namespace vm
