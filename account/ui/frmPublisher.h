#pragma once
#include <QCheckBox>
#include <QPushButton>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class ClickLabel;

// The publisher's news window: a news page in a browser control, shown
// modally at start-up; its OK button is the only control that closes it. The
// learner may tick "下次不要再顯示此訊息", and closing with the tick stores the
// page's address under `publisher` in setup.set, so that page is not shown
// again. It shows at once, without fading.
class frmPublisher : public SkinnedWindow {
  Q_OBJECT
 public:
  frmPublisher();

  // The start-up's news check: loads the window, lets webMain load the
  // address and shows the window modally; returns once it has closed.
  void ShowNews(const QString& newsAddress);
  // The place (centred) and a fresh check box; window messages run once.
  void Form_Load();
  // OK: with the tick, the address webMain shows now is stored; the window
  // moves off screen and unloads.
  void cmdOK_Click();
  // The label ticks the box (it never clears it).
  void lblNoshow_Click();

  BrowserControl* webMain() const { return webMain_; }
  QCheckBox* chkNoShow() const { return chkNoShow_; }
  ClickLabel* lblNoshow() const { return lblNoshow_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 signals:
  // The window is up and waits for the learner.
  void Shown();

 protected:
  void OnUnload() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  BrowserControl* webMain_;
  QCheckBox* chkNoShow_;
  ClickLabel* lblNoshow_;
  QPushButton* cmdOK_;
  QString newsAddress_;
};

// The program's one news window, made on first use; released (with its
// browser control) by ReleaseAccountWindows.
frmPublisher& PublisherWindow();
void ReleasePublisherWindow();

}  // namespace vm
