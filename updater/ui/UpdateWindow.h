#pragma once
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "updater/UpdateView.h"
#include "updater/UpdaterCommandLine.h"

namespace vm {

// The update window: borderless, white, on top of all windows, with the
// current status line, a progress bar with its percentage and a moving
// highlight, the product caption and the updater's version. It is dragged
// by its surface. Escape, or closing it, asks the running download to stop.
class UpdateWindow : public QWidget, public UpdateView {
  Q_OBJECT
 public:
  explicit UpdateWindow(QWidget* parent = nullptr);

  // Prepares the window for the run and shows it (not modal): its size, the
  // caption, its place two thirds of the free space right and down, the
  // progress and the log emptied, the version.
  void Load(const UpdaterValues& values);
  void SetCancelRequest(std::function<void()> cancel) { cancel_ = std::move(cancel); }

  // UpdateView
  void StatusLine(const QString& text) override;
  void BeginDownloadDisplay() override;
  void EndDownloadDisplay() override;
  void ShowProgress(int percent, int innerWidthTwips) override;
  void ShowBox(const UpdateBox& box) override;
  void Park() override;
  void ComeBackCentred() override;

  // What the window shows, for tests.
  QString Status() const { return lblStatus_->text(); }
  QString Percent() const { return lblPercent_->text(); }
  QString Caption() const { return lblCaption_->text(); }
  QString Version() const { return lblVer_->text(); }
  int InnerWidthPixels() const { return picProgressInner_->width(); }
  bool InnerVisible() const { return !picProgressInner_->isHidden(); }
  int FlashLeftPixels() const { return imgProgressFlash_->x(); }
  bool FlashRunning() const { return tmrProgressFlash_.isActive(); }
  QStringList StatusLog() const;
  bool AllStatusTicked() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void moveFlash();

  bool shownBeforeParking_ = false;

  QLabel* imgCaptionBG_;
  QWidget* imgCaption_;
  QLabel* lblStatus_;
  QLabel* lblPercent_;
  QLabel* picProgress_;
  QLabel* picProgressInner_;
  QLabel* imgProgressFlash_;
  QLabel* lblCaption_;
  QLabel* lblVer_;
  QListWidget* lstStatus_;
  QTimer tmrProgressFlash_;
  int flashLeftTwips_ = 0;
  std::function<void()> cancel_;
};

}  // namespace vm
