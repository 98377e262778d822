#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "startup/ui/DebugWindow.h"
#include "startup/ui/MainBarWindow.h"

namespace vm {
namespace {

TEST(DebugWindow, GetsAndSetsTheMainBarsPlaceInTwips) {
  QWidget bar(nullptr, Qt::Window | Qt::FramelessWindowHint);
  bar.setGeometry(700, 250, 533, 101);
  RegisterMainBarWindow(&bar);
  DebugWindow& window = DebugWindow::Instance();
  window.Load();
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  EXPECT_EQ(window.windowTitle(), "Debug");
  auto* x = window.findChild<QLineEdit*>("txtMainX");
  auto* y = window.findChild<QLineEdit*>("txtMainY");

  window.findChild<QPushButton*>("cmdMainPosGet")->click();
  EXPECT_EQ(x->text(), "10500");
  EXPECT_EQ(y->text(), "3750");

  struct Case {
    const char* x;
    const char* y;
    QPoint place;
    bool shown;
  };
  const Case cases[] = {
      {"-20000", "3750", {-1333, 250}, false},  // parked like the program parks it: hidden
      {"-20000", "3750", {-1333, 250}, false},  // and again: still parked
      {"10500", "3750", {700, 250}, true},      // put back with the values of "get"
      {"abc", "0", {700, 250}, true},           // not whole numbers: nothing moves
      {"12.5", "0", {700, 250}, true},          {"40000", "0", {700, 250}, true},
      {" 1500 ", "-32768", {100, -2185}, true},
  };
  for (const Case& c : cases) {
    x->setText(c.x);
    y->setText(c.y);
    window.findChild<QPushButton*>("cmdMainPosReset")->click();
    EXPECT_EQ(bar.pos(), c.place) << c.x << " " << c.y;
    EXPECT_EQ(bar.isVisible(), c.shown) << c.x << " " << c.y;
  }
  EXPECT_TRUE(bar.isVisible());
  RegisterMainBarWindow(nullptr);
  window.hide();
}

}  // namespace
}  // namespace vm
