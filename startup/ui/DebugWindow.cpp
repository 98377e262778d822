#include "startup/ui/DebugWindow.h"

#include <QLabel>
#include <QPushButton>
#include <limits>
#include <optional>

#include "platform/WaitUntil.h"
#include "startup/skin/Twips.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

std::optional<int> wholeTwips(const QString& text) {
  bool ok = false;
  int value = text.trimmed().toInt(&ok);
  if (!ok || value < std::numeric_limits<int16_t>::min() ||
      value > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  return value;
}

}  // namespace

DebugWindow& DebugWindow::Instance() {
  static DebugWindow* window = new DebugWindow;
  return *window;
}

DebugWindow::DebugWindow() : QWidget(nullptr, Qt::Window) {
  setObjectName("frmDebug");
  setWindowTitle("Debug");
  setFixedSize(PixelSize(3060, 885));

  auto label = [this](const QString& text, double left, double top) {
    (new QLabel(text, this))->move(PixelsFromTwips(left), PixelsFromTwips(top));
  };
  label("frmMain", 90, 90);
  label("X", 90, 360);
  label("Y", 1320, 360);

  mainX_ = new QLineEdit("0", this);
  mainX_->setObjectName("txtMainX");
  PlaceTwips(mainX_, 300, 330, 795, 285);
  mainY_ = new QLineEdit("0", this);
  mainY_->setObjectName("txtMainY");
  PlaceTwips(mainY_, 1500, 330, 795, 285);

  auto* get = new QPushButton("get", this);
  get->setObjectName("cmdMainPosGet");
  PlaceTwips(get, 2370, 120, 615, 285);
  connect(get, &QPushButton::clicked, this, &DebugWindow::GetMainPosition);
  auto* set = new QPushButton("set", this);
  set->setObjectName("cmdMainPosReset");
  PlaceTwips(set, 2370, 510, 615, 285);
  connect(set, &QPushButton::clicked, this, &DebugWindow::SetMainPosition);
}

void DebugWindow::Load() {
  move(0, 0);
  show();
}

void DebugWindow::GetMainPosition() {
  if (QWidget* bar = MainBarWindow()) {
    mainX_->setText(QString::number(qRound(LeftTwips(bar))));
    mainY_->setText(QString::number(qRound(TopTwips(bar))));
  }
  LetEventsRun();
}

void DebugWindow::SetMainPosition() {
  std::optional<int> left = wholeTwips(mainX_->text());
  std::optional<int> top = wholeTwips(mainY_->text());
  QWidget* bar = MainBarWindow();
  if (bar && left && top) {
    MoveTwips(bar, *left, *top);
    // The parked Left parks the bar as the program does, hidden; any other
    // brings it back into view.
    if (*left != kParkedLeftTwips) ShowMainBarWindow();
  }
  LetEventsRun();
}

}  // namespace vm
