/*
 * Builds the wait bar from three nested labels (track, inner strip, highlight) and moves the
 * highlight along on a repeating timer. Start only runs the timer; a tick asks NextFlashLeft for
 * the next left edge in twips, keeps it in flashLeft_ and moves the label there. Stop ends the
 * ticks and resets that edge, so the next Start begins from the left again.
 */
#include "startup/ui/ProgressStrip.h"

#include "startup/skin/Twips.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

constexpr int kFlashStartLeft = 30;  // twips
constexpr int kFlashWidth = 1215;
constexpr int kFlashHeight = 195;

void place(QWidget* control, const QRectF& twips) {
  PlaceTwips(control, twips.left(), twips.top(), twips.width(), twips.height());
}

}  // namespace

ProgressStrip::ProgressStrip(QWidget* parent, const QString& pictures, const QRectF& track,
                             const QRectF& inner)
    : QLabel(parent), trackWidth_(static_cast<int>(track.width())), flashLeft_(kFlashStartLeft) {
  setObjectName("picProgress");
  setPixmap(SkinPicture(pictures + "_track"));
  place(this, track);
  auto* innerStrip = new QLabel(this);
  innerStrip->setObjectName("picProgressInner");
  innerStrip->setPixmap(SkinPicture(pictures + "_inner"));
  place(innerStrip, inner);
  // A child of the inner strip: its position counts from the strip, and Qt clips it at the strip's
  // edges.
  flash_ = new QLabel(innerStrip);
  flash_->setObjectName("imgProgressFlash");
  flash_->setPixmap(SkinPicture(pictures + "_flash"));
  place(flash_, QRectF(kFlashStartLeft, 0, kFlashWidth, kFlashHeight));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &ProgressStrip::moveFlash);
}

void ProgressStrip::Start() { timer_.start(); }

void ProgressStrip::Stop() {
  timer_.stop();
  flashLeft_ = kFlashStartLeft;
  MoveTwips(flash_, flashLeft_, 0);
}

void ProgressStrip::moveFlash() {
  flashLeft_ = NextFlashLeft(flashLeft_, trackWidth_, kFlashWidth);
  MoveTwips(flash_, flashLeft_, 0);
}

}  // namespace vm
