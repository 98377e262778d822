#include "startup/skin/FadeState.h"

#include <algorithm>

namespace vm {

int ClampOpacity(int opacity) { return std::clamp(opacity, 0, 255); }

void FadeState::StartFadeIn(int target, int step) {
  current_ = 0;
  step_ = step;
  target_ = target;
  fadeInDone_ = false;
  running_ = true;
}

void FadeState::StartFadeOut(int step) {
  step_ = step;
  running_ = true;
}

void FadeState::SetCurrent(int opacity) { current_ = opacity; }

void FadeState::SetStepAndTarget(int step, int target) {
  step_ = step;
  target_ = target;
}

void FadeState::Reset() { *this = FadeState(); }

FadeState::Tick FadeState::Advance() {
  Tick tick;
  if (!running_) return tick;
  // Plain int arithmetic: a hand-edited target near the 16-bit limit must not
  // wrap round to a negative opacity.
  int next = current_ + step_;
  // The target only stops a rising fade: a fade-out that starts above it (the
  // main bar after the settings slider raised its opacity) runs down to 0.
  if (step_ > 0 && next >= target_) {
    next = target_;
    running_ = false;
    fadeInDone_ = true;
    tick.reachedTarget = true;
  }
  // Only a falling fade unloads the window: a fade-in whose target is 0 (a
  // window opened in the main bar's very first tick) stops there instead of
  // closing the window it has just opened.
  if (step_ < 0 && next <= 0) {
    current_ = 0;
    running_ = false;
    tick.fadedOut = true;
    return tick;
  }
  current_ = next;
  if (current_ > 0) {
    tick.apply = true;
    tick.opacity = current_;
  }
  return tick;
}

}  // namespace vm
