#include "startup/ui/MainBarWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "startup/AppState.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

QPointer<QWidget>& registeredMainBar() {
  static QPointer<QWidget> mainBar;
  return mainBar;
}

// With the bar always on top, the bar is raised again whenever another
// window of the program is shown or raised, and when it is shown itself: its stay-on-top hint needs a
// window manager, and without one the newer window would cover the bar.
// Pop-up menus and tool tips stay above it, and so do windows that are to
// stay on top themselves (the wait box), as the newer of two such windows
// does under a window manager.
class BarOnTopKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange) {
      auto* window = qobject_cast<QWidget*>(watched);
      QWidget* bar = MainBarWindow();
      // The bar shown again (back from its parking place) is raised too: a
      // window mapped again keeps its old place in the stack, below the
      // windows raised while it was hidden.
      const bool barShownAgain = window == bar && event->type() == QEvent::Show;
      const bool otherWindow = window != bar && window && window->isWindow() && !staysAbove(window);
      if (bar && (barShownAgain || otherWindow) &&
          App().account.alwaysOnTop == QLatin1String("1")) {
        // After the window's own show has reached the window system; one
        // raise for a window that is shown and raised at once.
        if (!raisePending_) {
          raisePending_ = true;
          QTimer::singleShot(0, this, [this] {
            raisePending_ = false;
            QWidget* bar = MainBarWindow();
            if (bar && bar->isVisible()) bar->raise();
          });
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool raisePending_ = false;

  static bool staysAbove(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
           window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  }
};

void keepBarOnTop() {
  static BarOnTopKeeper* keeper = nullptr;
  if (keeper || !qApp) return;
  keeper = new BarOnTopKeeper(qApp);
  qApp->installEventFilter(keeper);
}

}  // namespace

void RegisterMainBarWindow(QWidget* mainBar) {
  registeredMainBar() = mainBar;
  if (mainBar) keepBarOnTop();
}

QWidget* MainBarWindow() { return registeredMainBar().data(); }

void ShowMainBarWindow() {
  QWidget* mainBar = MainBarWindow();
  // A bar parked by work under way is that work's to put back (and it is
  // shown again then when it was shown before).
  if (!mainBar || IsParkedWindow(mainBar)) return;
  mainBar->show();
  mainBar->raise();
  mainBar->activateWindow();
}

}  // namespace vm
