#pragma once
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "startup/skin/FadeState.h"

namespace vm {

class SkinButton;

// The frame every skinned window shares: borderless, drawn by its background
// picture (magenta cut away), dragged by the background with the left button,
// a close picture, and the fade through the window's opacity on a 10 ms timer.
//
// A window is created once and lives for the program's life. Load is the
// derived window's own procedure: it calls MarkLoaded(), lays itself out and
// starts BeginFadeIn(); closeForm() fades it out, and when the opacity reaches
// 0 OnFadedOut() runs, which by default calls Unload(): the window hides,
// its timers stop and its state is reset (OnUnload) so the next load starts
// afresh. The window is never deleted.
class SkinnedWindow : public QWidget {
  Q_OBJECT
 public:
  // `openFlag` is the window's open flag in App().windows (or nullptr): true
  // from MarkLoaded() until Unload(). `flags` are added to the frameless ones.
  explicit SkinnedWindow(bool* openFlag = nullptr, Qt::WindowFlags flags = {});
  ~SkinnedWindow() override;

  // The background picture (picBG) at 0, 0; the window takes its size and its
  // magenta (and transparent) parts are cut away from the window: they show
  // and take clicks for what lies below.
  void SetBackground(const QPixmap& picture);
  // The background: the container of the window's controls.
  QLabel* Background() const { return background_; }
  // The close picture (imgClose) at a place in twips; a click starts closeForm.
  SkinButton* AddCloseButton(double left, double top);

  // Opacity 0, the window shown through a fade to `target`.
  void BeginFadeIn(int target, int step = kFadeInStep);
  // The standard fade-in: to the main bar's live opacity (FormAlphaMax) of
  // this moment.
  void BeginStandardFadeIn();
  // Starts the fade-out (step -20) from wherever the opacity stands.
  virtual void closeForm();
  void StartFadeOut(int step = kFadeOutStep);
  // Stops any fade and shows the window at `opacity` at once.
  void StandAt(int opacity);
  const FadeState& Fade() const { return fade_; }
  FadeState& Fade() { return fade_; }
  bool FadeRunning() const { return fadeTimer_.isActive(); }

  bool IsLoaded() const { return loaded_; }
  void MarkLoaded();
  // Hides the window at once and resets it; no fade.
  void Unload();

  // The settings slider's live opacity, applied to every loaded skinned window
  // that is not fading.
  static void ApplyLiveOpacity(int opacity);

 protected:
  // One fade tick has run (after the opacity was applied, when it was).
  virtual void OnFadeTick(const FadeState::Tick& tick) {}
  virtual void OnFadeInDone() {}
  // The fade-out reached 0. Default: Unload().
  virtual void OnFadedOut();
  // Window-specific reset of Unload (timers, pictures, texts).
  virtual void OnUnload() {}

  void mousePressEvent(QMouseEvent* event) override;
  // The window manager's close (Alt+F4, a task bar) is the window's own
  // close picture: closeForm() runs, so the window fades out, unloads and
  // lets go of what it holds. The window itself is never closed or deleted.
  // Windows whose close asks or refuses first override it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void fadeTick();

  bool* openFlag_;
  bool loaded_ = false;
  QLabel* background_;
  FadeState fade_;
  QTimer fadeTimer_;
};

}  // namespace vm
