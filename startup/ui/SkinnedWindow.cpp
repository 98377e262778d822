#include "startup/ui/SkinnedWindow.h"

#include <QCloseEvent>
#include <QList>
#include <QMouseEvent>
#include <QWindow>

#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

QList<SkinnedWindow*>& allSkinnedWindows() {
  static QList<SkinnedWindow*> windows;
  return windows;
}

}  // namespace

SkinnedWindow::SkinnedWindow(bool* openFlag, Qt::WindowFlags flags)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | flags),
      openFlag_(openFlag),
      background_(new QLabel(this)) {
  background_->setObjectName("picBG");
  background_->move(0, 0);
  fadeTimer_.setInterval(kFadeTickMs);
  connect(&fadeTimer_, &QTimer::timeout, this, &SkinnedWindow::fadeTick);
  allSkinnedWindows().append(this);
}

SkinnedWindow::~SkinnedWindow() { allSkinnedWindows().removeAll(this); }

void SkinnedWindow::SetBackground(const QPixmap& picture) {
  background_->setPixmap(CutMagenta(picture));
  background_->setGeometry(0, 0, picture.width(), picture.height());
  setFixedSize(picture.size());
  setMask(OpaqueMask(picture));
}

SkinButton* SkinnedWindow::AddCloseButton(double left, double top) {
  auto* close = new SkinButton(background_, ExitPicture(0), ExitPicture(1), ExitPicture(1));
  close->setObjectName("imgClose");
  MoveTwips(close, left, top);
  connect(close, &SkinButton::clicked, this, [this] { closeForm(); });
  return close;
}

void SkinnedWindow::BeginFadeIn(int target, int step) {
  fade_.StartFadeIn(target, step);
  SetFormOpacity(this, 0);
  fadeTimer_.start();
}

void SkinnedWindow::BeginStandardFadeIn() { BeginFadeIn(App().windows.FormAlphaMax); }

void SkinnedWindow::closeForm() { StartFadeOut(); }

void SkinnedWindow::StartFadeOut(int step) {
  fade_.StartFadeOut(step);
  fadeTimer_.start();
}

void SkinnedWindow::StandAt(int opacity) {
  fadeTimer_.stop();
  fade_.Reset();
  fade_.SetCurrent(opacity);
  SetFormOpacity(this, opacity);
}

void SkinnedWindow::MarkLoaded() {
  loaded_ = true;
  if (openFlag_) *openFlag_ = true;
}

void SkinnedWindow::Unload() {
  fadeTimer_.stop();
  hide();
  ForgetParking(this);
  fade_.Reset();
  loaded_ = false;
  if (openFlag_) *openFlag_ = false;
  OnUnload();
}

void SkinnedWindow::ApplyLiveOpacity(int opacity) {
  for (SkinnedWindow* window : allSkinnedWindows()) {
    if (!window->IsLoaded() || window->FadeRunning()) continue;
    // The fade-out that closes the window later starts from what is shown.
    window->fade_.SetCurrent(opacity);
    SetFormOpacity(window, opacity);
  }
}

void SkinnedWindow::OnFadedOut() { Unload(); }

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
  // The background is the window's title bar: the window manager drags it.
  if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  event->accept();
}

void SkinnedWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (IsLoaded()) closeForm();
}

void SkinnedWindow::fadeTick() {
  FadeState::Tick tick = fade_.Advance();
  if (!fade_.running()) fadeTimer_.stop();
  if (tick.apply) SetFormOpacity(this, tick.opacity);
  if (tick.fadedOut) {
    OnFadedOut();
    return;
  }
  OnFadeTick(tick);
  if (tick.reachedTarget) OnFadeInDone();
}

}  // namespace vm
