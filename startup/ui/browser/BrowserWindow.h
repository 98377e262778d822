#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace vm {

class BrowserControl;

// The program's own web window `frmBrowser`: an ordinary window with two
// tabs, `webMain` (tab 1, "參考資訊": the manual, assignment pages, look-up
// results) and `webOther` (tab 2, "辨析結果": result pages of checks, engine
// pages, the teacher's review pages). It is made once and lives as long as
// the program; closing it only hides it.
class BrowserWindow : public QWidget {
  Q_OBJECT
 public:
  // The essay window's ShowEssayResultHtml (essayId, review). The essay
  // window installs it; until then "cmd:show:" links do nothing.
  using EssayReportOpener = std::function<void(const QString& essayId, bool review)>;

  explicit BrowserWindow(QWidget* parent = nullptr);
  ~BrowserWindow() override;

  void SetEssayReportOpener(EssayReportOpener opener);

  // Shows `url` in tab 1 or 2 and brings the window forward (restored when
  // minimised). Another tab number navigates nothing but shows the window.
  void GoNavigate(const QString& url, int tab);
  // Writes a page into tab 1 or 2 and brings the window forward; returns
  // once the page has loaded.
  void GoWritePage(const QString& html, int tab);
  // Posts an encoded form to `url` in tab 1 or 2 (the server's answer is
  // shown there) and brings the window forward, as GoNavigate does.
  void GoPostPage(const QString& url, const QByteArray& body, int tab);
  // Carries out a "cmd:" link that came from a page the program wrote or a
  // page of a configured server (`fromTrustedOrigin`): "cmd:show:" +
  // essayId, "cmd:teaw:" + workId, "cmd:work:" + workId. Any other link, or
  // one from elsewhere, does nothing.
  void SpecialFunctionProc(const QString& url, bool fromTrustedOrigin = true);
  // Selects tab index 0 or 1.
  void picTabs_Click(int index);
  // Button 0 back, 1 forward (both on `webMain`), 2 opens the address of
  // `webMain` in the desktop's browser (http and https only).
  void picBtns_Click(int index);
  // Hides the window and resets it: both tabs blank, no tab selected,
  // `BrowserOpen` false. The next GoNavigate or GoWritePage loads it again.
  void Unload();

  BrowserControl* webMain() const { return webMain_; }
  BrowserControl* webOther() const { return webOther_; }
  // The selected tab index (0 or 1), or -1 before the first selection.
  int SelectedTab() const { return selectedTab_; }
  bool BackButtonActive() const { return buttonActive_[0]; }
  bool ForwardButtonActive() const { return buttonActive_[1]; }
  QString StatusText() const;

  static const QString& BaseCaption();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void SetMouseIconHand();
  void SetDefaultValue();
  void Form_Resize();
  void ShowInFront();
  void SetButtonActive(int index, bool active);
  void OnTitleChange(BrowserControl* source, const QString& title);
  BrowserControl* TabControl(int tab) const;

  QWidget* picPanel_;
  std::array<QLabel*, 2> picTabs_;
  std::array<QLabel*, 3> picBtns_;
  std::array<bool, 3> buttonActive_{false, false, true};
  QLabel* imgTopline_;
  QWidget* picPanelBottom_;
  std::array<QWidget*, 2> linBtms_;
  QLabel* image1_;
  QLabel* lblStatus_;
  BrowserControl* webMain_;
  BrowserControl* webOther_;

  bool loaded_ = false;
  int selectedTab_ = -1;
  EssayReportOpener essayReportOpener_;
};

// The one browser window, made on first use.
BrowserWindow& frmBrowser();
// Deletes the window (its pages go before the browser profile does): when the
// program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseBrowserWindow();

// Shows an address in the browser window (its GoNavigate).
void BrowserGoNavigate(const QString& url, int tab);

}  // namespace vm
