#include "startup/ui/WindowHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "startup/skin/FadeState.h"
#include "startup/skin/Twips.h"

namespace vm {
namespace {

QRect screenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

void SetFormOpacity(QWidget* window, int opacity) {
  window->setWindowOpacity(ClampOpacity(opacity) / 255.0);
}

void CenterForm(QWidget* window) {
  TwipsPosition place = CenteredPosition(ScreenWidthTwips(), ScreenHeightTwips(),
                                         WidthTwips(window), HeightTwips(window));
  MoveTwips(window, place.left, place.top);
}

double ScreenWidthTwips() { return TwipsFromPixels(screenRect().width()); }
double ScreenHeightTwips() { return TwipsFromPixels(screenRect().height()); }

// A window's Left and Top count from the screen's corner, frame included, as
// QWidget::pos() does for a top-level window.
double LeftTwips(const QWidget* window) { return TwipsFromPixels(window->x()); }
double TopTwips(const QWidget* window) { return TwipsFromPixels(window->y()); }
double WidthTwips(const QWidget* window) {
  return TwipsFromPixels(window->frameGeometry().width());
}
double HeightTwips(const QWidget* window) {
  return TwipsFromPixels(window->frameGeometry().height());
}

void MoveTwips(QWidget* window, double left, double top) {
  window->move(PixelsFromTwips(left), PixelsFromTwips(top));
}

void SetLeftTwips(QWidget* window, double left) { MoveTwips(window, left, TopTwips(window)); }
void SetTopTwips(QWidget* window, double top) { MoveTwips(window, LeftTwips(window), top); }

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
  control->setGeometry(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width),
                       PixelsFromTwips(height));
}

QSize PixelSize(double widthTwips, double heightTwips) {
  return {PixelsFromTwips(widthTwips), PixelsFromTwips(heightTwips)};
}

double ParkWindow(QWidget* window) {
  double left = LeftTwips(window);
  SetLeftTwips(window, kParkedLeftTwips);
  return left;
}

void UnparkWindow(QWidget* window, double rememberedLeft) { SetLeftTwips(window, rememberedLeft); }

void SetHandCursor(QWidget* control) { control->setCursor(Qt::PointingHandCursor); }

}  // namespace vm
