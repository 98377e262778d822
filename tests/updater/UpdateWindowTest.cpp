/*
 * Drives the real update window through the calls a run makes and reads back what it shows. Load
 * comes first in each test and makes the window visible; progress, parking and closing are then
 * tried on it. Places are worked out from the primary screen, so a QGuiApplication must exist
 * before the tests run.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "updater/ui/UpdateWindow.h"

namespace vm {
namespace {

UpdaterValues vlmValues() {
  UpdaterValues values;
  values.UpdateMode = "vlm_updater";
  values.ProductDisplayName = "Velmora ";
  return values;
}

TEST(UpdateWindowTest, LoadShowsCaptionVersionAndAnEmptyProgress) {
  UpdateWindow window;
  window.Load(vlmValues());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Caption(), "Velmora 線上更新");
  EXPECT_EQ(window.windowTitle(), "Velmora 線上更新");
  EXPECT_EQ(window.Percent(), "");
  EXPECT_FALSE(window.InnerVisible());
  EXPECT_EQ(window.size(), QSize(381, 188));
  EXPECT_TRUE(window.Version().count('.') == 2) << window.Version().toStdString();
  // Two thirds of the free space right and down.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On a screen 1920 wide that starts at 0, (1920 - 381) / 1.5 = 1026, which leaves 513 pixels on
  // the right.
  EXPECT_EQ(window.x(), screen.x() + static_cast<int>((screen.width() - 381) / 1.5));
}

TEST(UpdateWindowTest, ProgressStatusAndHighlightFollowTheDownload) {
  UpdateWindow window;
  window.Load(vlmValues());
  window.BeginDownloadDisplay();
  EXPECT_TRUE(window.InnerVisible());
  EXPECT_TRUE(window.FlashRunning());
  // The width is in twips, 15 to a pixel here: 5220 / 15 = 348.
  window.ShowProgress(100, 5220);
  EXPECT_EQ(window.Percent(), "100%");
  EXPECT_EQ(window.InnerWidthPixels(), 348);  // 2 pixels narrower than the 350 of the track
  window.StatusLine("啟動下載程序...");
  window.StatusLine("下載中...");
  EXPECT_EQ(window.Status(), "下載中...");
  EXPECT_EQ(window.StatusLog(), QStringList({"啟動下載程序...", "下載中..."}));
  EXPECT_TRUE(window.AllStatusTicked());
  window.EndDownloadDisplay();
  EXPECT_FALSE(window.FlashRunning());
  EXPECT_EQ(window.FlashLeftPixels(), -81);
}

TEST(UpdateWindowTest, ParkedDuringRemovalAndBackCentredAcross) {
  UpdateWindow window;
  window.Load(vlmValues());
  // Coming back centres the window across only, so its height on the screen must be the one it had
  // before parking.
  const int top = window.y();
  window.Park();
  EXPECT_EQ(window.x(), -1333);
  EXPECT_FALSE(window.isVisible());
  window.ComeBackCentred();
  EXPECT_TRUE(window.isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.x(), screen.x() + (screen.width() - 381) / 2);
  EXPECT_EQ(window.y(), top);
}

TEST(UpdateWindowTest, EscapeAndCloseAskTheDownloadToStop) {
  UpdateWindow window;
  int requests = 0;
  window.SetCancelRequest([&] { ++requests; });
  window.Load(vlmValues());
  QTest::keyClick(&window, Qt::Key_Escape);
  // A refused close returns false, yet still counts as a request, which with the Escape key makes
  // two.
  EXPECT_FALSE(window.close()) << "the window stays until the run ends";
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace vm
