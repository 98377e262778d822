#pragma once
#include <QLabel>
#include <QString>
#include <QTimer>
#include <functional>

#include "startup/ui/ProgressStrip.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

// The start-up splash. The main bar's first loading calls EnableHideTimer(),
// which loads the splash (fade-in to 240, then the quiet synchronisation when
// an account is known, then the loading line with its moving highlight) and
// then starts the 2.5 s timer whose tick fades the splash out. When it has
// gone the user manual opens in the browser window's first tab and the main
// bar comes forward, unless work under way has parked it meanwhile.
class SplashWindow : public SkinnedWindow {
  Q_OBJECT
 public:
  static SplashWindow& Instance();

  // What the splash needs of other windows; the application wires them.
  struct Seams {
    // SyncProgress of the synchronisation window (the splash passes "NOMSG");
    // it sets UploadDone when its run ends, whatever happened. Left empty,
    // the splash skips the synchronisation.
    std::function<void(const QString& mode)> syncProgress;
    // BrowserGoNavigate of the browser window: the user manual, tab 1.
    std::function<void(const QString& url, int tab)> browserGoNavigate;
    // Around the synchronisation: keys typed while it has the main bar
    // taken away are kept, then given to the bar once it is back.
    std::function<void()> keepBarKeys;
    std::function<void()> giveBackBarKeys;
  };
  static void SetSeams(Seams seams);

  // Form_Load: returns when the load has run (fade-in and synchronisation
  // included). A call while a load waits does nothing.
  void Load();
  // tmrHide: loads the splash when it is not loaded, then starts the 2.5 s
  // timer that starts the fade-out.
  void EnableHideTimer();
  // The start-up shows the splash after the main bar: already visible then.
  void ShowSplash();

  void closeForm() override;

  static constexpr int kHideIntervalMs = 2500;

 protected:
  void OnFadeTick(const FadeState::Tick& tick) override;
  void OnFadedOut() override;
  void OnUnload() override;

 private:
  SplashWindow();
  void runQuietSync();

  QLabel* version_;
  QLabel* onProgress_;
  ProgressStrip* progress_;
  QTimer hideTimer_;
  bool loading_ = false;
};

}  // namespace vm
