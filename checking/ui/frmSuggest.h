#pragma once
#include <QFrame>
#include <QLabel>
#include <QString>
#include <array>

#include "checking/EngineAnswer.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The suggestion pop-up: a small skinned window with two tabs, "搭配詞"
// (collocations) and "近似詞" (similar words), each a generated page with one
// radio row per suggestion and an OK picture. Choosing a row runs the
// collocation look-up (see SuggestChoice.h). The engine clients show it and
// fill its tabs after a single sentence has been checked; it stays open
// until the learner closes it, and its height only grows while it is open.
class frmSuggest : public SkinnedWindow {
  Q_OBJECT
 public:
  frmSuggest();
  ~frmSuggest() override;

  // Form_Load: minimum sizes, blank pages, tab 0 drawn as chosen, the place
  // a third of the free space from the top-left, the fade-in.
  void Form_Load();
  // Show: loads the window when it is not loaded, then shows it modeless.
  void ShowWindow();

  // Fills the tab of `kind` ("COL" tab 0, "SYN" tab 1) with the rows of the
  // list (items joined by ",", or, from the local engine, the full path of
  // its list file, read and deleted) and makes its tab picture visible;
  // grows the window when the list needs it. Does not show the window.
  void ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin);
  // Hides both tab pictures.
  void HideTabs();

  // picTab_Click and lblTab_Click: makes tab 0 or 1 the chosen one.
  void picTab_Click(int index);
  // The close picture: the window fades out and unloads.
  void imgClose_Click();

  BrowserControl* webMain(int index) const { return webMain_[index]; }
  QWidget* picTab(int index) const;
  QLabel* lblTab(int index) const { return lblTab_[index]; }
  // The tab drawn as chosen (its page is the one in front).
  int ChosenTab() const { return chosenTab_; }
  double MinimumHeightTwips() const { return minHeight_; }
  double MinimumWidthTwips() const { return minWidth_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void OnUnload() override;

 private:
  void SetMouseIconHand();
  void SetDefaultValue();
  void Form_Resize();
  // Opens beside the browser window that shows the result page.
  void PlaceBesideTheResultPage();
  void SelectTab(int index);
  void KeepVisibleTabChosen();

  QLabel* imgBG_;
  QLabel* imgCapBG_;
  QFrame* linCap_;
  std::array<SkinButton*, 2> picTab_{};
  std::array<QLabel*, 2> lblTab_{};
  std::array<BrowserControl*, 2> webMain_{};
  QLabel* picBackground_;
  SkinButton* imgClose_;

  double minWidth_ = 0;
  double minHeight_ = 0;
  int chosenTab_ = 0;
  // Until the learner picks a tab, the chosen tab follows the pages shown.
  bool learnerChoseTab_ = false;
};

// The one pop-up, made on first use.
frmSuggest& SuggestWindow();
// Deletes the pop-up (its pages go before the browser profile does): when
// the program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseSuggestWindow();

}  // namespace vm
