#include "startup/ui/WindowHelpers.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "startup/PageFonts.h"
#include "startup/skin/FadeState.h"
#include "startup/skin/Twips.h"

namespace vm {
namespace {

QRect screenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A parked window is hidden as well as moved out of sight, since a window
// manager that keeps windows on the screen would bring it back into view.
// The window remembers that it is parked and whether it was shown.
constexpr char kParkedProperty[] = "vmParked";
constexpr char kShownBeforeParkingProperty[] = "vmShownBeforeParking";

bool isParked(const QWidget* window) { return window->property(kParkedProperty).toBool(); }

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
// A parked window's Left is the parked Left, wherever the window system has
// put it since.
double LeftTwips(const QWidget* window) {
  return isParked(window) ? kParkedLeftTwips : TwipsFromPixels(window->x());
}
double TopTwips(const QWidget* window) { return TwipsFromPixels(window->y()); }
double WidthTwips(const QWidget* window) {
  return TwipsFromPixels(window->frameGeometry().width());
}
double HeightTwips(const QWidget* window) {
  return TwipsFromPixels(window->frameGeometry().height());
}

void MoveTwips(QWidget* window, double left, double top) {
  const bool toParking = window->isWindow() && left == kParkedLeftTwips;
  const bool fromParking = !toParking && isParked(window);
  if (toParking && !isParked(window)) {
    window->setProperty(kShownBeforeParkingProperty, window->isVisible());
    window->setProperty(kParkedProperty, true);
    window->hide();
  }
  window->move(PixelsFromTwips(left), PixelsFromTwips(top));
  if (fromParking) {
    const bool shown = window->property(kShownBeforeParkingProperty).toBool();
    ForgetParking(window);
    if (shown) window->show();
  }
}

void ForgetParking(QWidget* window) {
  window->setProperty(kParkedProperty, QVariant());
  window->setProperty(kShownBeforeParkingProperty, QVariant());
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

bool IsParkedWindow(const QWidget* window) { return isParked(window); }

void InstallFontStandIns() {
  for (const QString& face : NamedFontFaces()) {
    QStringList standIns = FontFallbacks(face);
    // The generic families are the toolkit's own last resort.
    standIns.removeAll(QStringLiteral("serif"));
    standIns.removeAll(QStringLiteral("sans-serif"));
    QFont::insertSubstitutions(face, standIns);
  }
}

void SetHandCursor(QWidget* control) { control->setCursor(Qt::PointingHandCursor); }

}  // namespace vm
