#pragma once

namespace vm {

// Standard values of the skinned windows' fade: every 10 ms tick adds the
// step; a fade-in starts at 0 with +30, a fade-out uses -20. The message box,
// the splash and the campus login fade in to 240; other windows to the main
// bar's live opacity (FormAlphaMax) of the moment they open.
inline constexpr int kFadeTickMs = 10;
inline constexpr int kFadeInStep = 30;
inline constexpr int kFadeOutStep = -20;
inline constexpr int kBoxTargetOpacity = 240;

// Opacity as applied to a window: 0 to 255. A stored value outside that range
// (a hand-edited transformValue above 255) is clamped here, never changed.
int ClampOpacity(int opacity);

// The fade of one window as numbers: current opacity, step and target. The
// window's 10 ms timer calls Advance() while running() and does what the
// answer says; no window is needed to follow a fade.
class FadeState {
 public:
  struct Tick {
    bool apply = false;  // give `opacity` to the window
    int opacity = 0;
    bool reachedTarget = false;  // the fade-in ended at its target: stop the timer
    bool fadedOut = false;       // the fade-out reached 0: stop the timer, unload
  };

  // Current opacity 0, the given step, running until the target.
  void StartFadeIn(int target, int step = kFadeInStep);
  // From wherever the opacity stands (also in the middle of a fade-in).
  void StartFadeOut(int step = kFadeOutStep);
  // Puts the opacity at once (the wait box appears at 240 without a fade).
  void SetCurrent(int opacity);
  // Changes the step and target without touching the opacity or the timer.
  void SetStepAndTarget(int step, int target);
  void Reset();

  Tick Advance();

  bool running() const { return running_; }
  bool fadeInDone() const { return fadeInDone_; }
  int current() const { return current_; }
  int step() const { return step_; }
  int target() const { return target_; }

 private:
  int current_ = 0;
  int step_ = 0;
  int target_ = 0;
  bool running_ = false;
  bool fadeInDone_ = false;
};

}  // namespace vm
