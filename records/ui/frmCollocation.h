#pragma once
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <array>

#include "checking/EngineWaitTimer.h"
#include "checking/bar/CollocationLookup.h"
#include "records/lookup/MainBarPrefill.h"
#include "records/lookup/WebSearch.h"
#include "records/lookup/WebSourceLists.h"
#include "records/lookup/WordBankEngine.h"
#include "records/lookup/WordBankView.h"
#include "startup/skin/WordBankQuery.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class SkinButton;

// The collocation and example look-up ("造句幫手"): a skinned, modeless window
// with four tabs. Tab 0 sends a Chinese phrase to web sites that give English
// expressions for it, tab 1 an English phrase to sites with example
// sentences, tab 2 asks the word bank for the collocations of a word (and
// sends a chosen collocation to the example sites), tab 3 asks it for similar
// words. Every operation loads the window when it is not loaded; the close
// box fades it out, remembers the chosen sites and unloads it.
//
// The logic is window-free (records/lookup): the window is the word-bank
// clients' view, the suggestion pop-up's look-up and the word-bank query's
// target.
class frmCollocation : public SkinnedWindow,
                       public CollocationLookup,
                       public WordBankLookup,
                       public WordBankView {
  Q_OBJECT
 public:
  frmCollocation();
  ~frmCollocation() override;

  // Form_Load: CollocationOpen set, no tab shown yet (99), hand pointers,
  // centred, the fade-in, the default values and the site lists.
  void Form_Load();
  // Loads the window when needed and shows it modeless in front.
  void ShowWindow();
  // Every activation: the first shows tab 0; then what the main bar holds is
  // taken over (MainBarPrefill).
  void Form_Activate();
  // Boxes emptied, first options chosen, hints set, panels placed, the
  // result controls hidden.
  void SetDefaultValue();

  // optPara1_Click: the partner options the word's part of speech allows.
  void optPara1_Click(int index);
  // 0 collocation search, 1 similar-word search, 2 view examples.
  void picButtons_Click(int index);
  // A web search of set `index` (0 Chinese to English, 1 English examples,
  // 2 examples of the chosen collocation).
  void picSearchs_Click(int index);
  // The example caption of the chosen collocation.
  void cboCollect_Click();
  void tmrArrow_Timer();
  // Every button and the close box back at their normal pictures.
  void picButtonsResetImage();
  // The close box: the chosen sites are remembered, the window fades out and
  // unloads; CollocationOpen is cleared at once.
  void closeForm() override;

  // Opens the addresses of the web searches (the desktop's browser unless a
  // test gives its own).
  void SetAddressOpener(AddressOpener open) { opener_ = std::move(open); }

  // CollocationLookup (the suggestion pop-up) and WordBankLookup.
  void PassEngineCheckWBank(const QString& query) override;
  void Show() override { ShowWindow(); }
  void picTabs_Click(int index) override;
  void SetKeyword(int box, const QString& text) override;
  void SelectWordPartOfSpeech(int index) override;
  void SelectPartnerPartOfSpeech(int index) override;
  void SetFreeword(int box, const QString& text) override;
  void SwitchTab(int tab) override { picTabs_Click(tab); }

  // WordBankView (the word-bank clients).
  void ShowSearchButtons(bool visible) override;
  void ShowExamplesButton(bool visible) override;
  void SetWindowEnabled(bool enabled) override;
  void SetCollectEnabled(bool enabled) override;
  void ShowCollocations(const QStringList& items) override;
  void SetCaption(const QString& text) override;
  void ShowSimilarWordsPage(const QString& page) override;

  // The tab shown, 99 before the first.
  int CurrentTab() const { return currentTab_; }
  const QString& ExampleText() const { return exampleText_; }
  WordBankEngine& Engine() { return engine_; }
  const WebSourceLists& WebSources() const { return webSources_; }

  QLabel* lblCaps() const { return lblCaps_; }
  SkinButton* picTabs(int index) const { return picTabs_[index]; }
  QWidget* picFormTabs(int index) const { return picFormTabs_[index]; }
  QLabel* lblMessage(int index) const { return lblMessage_[index]; }
  QLineEdit* txtFreeword(int index) const { return txtFreeword_[index]; }
  QLineEdit* txtKeyword(int index) const { return txtKeyword_[index]; }
  QComboBox* cboWebSource(int index) const { return cboWebSource_[index]; }
  SkinButton* picSearchs(int index) const { return picSearchs_[index]; }
  QRadioButton* optPara1(int index) const { return optPara1_[index]; }
  QRadioButton* optPara2(int index) const { return optPara2_[index]; }
  QRadioButton* optPara3(int index) const { return optPara3_[index]; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  QComboBox* cboCollect() const { return cboCollect_; }
  QLabel* imgArrow() const { return imgArrow_; }
  QLabel* lblCollectMessage() const { return lblCollectMessage_; }
  QLabel* lblSourceCap() const { return lblSourceCap_; }
  bool ArrowTimerRunning() const { return tmrArrow_.isActive(); }

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnUnload() override;

 private:
  void EnsureLoaded();
  // The controls of a collocation result, hidden until one is listed.
  std::array<QWidget*, 6> ResultControls() const;
  void GetCollectUrlSet();
  QWidget* BuildTextPanel(int index);
  QWidget* BuildCollocationPanel();
  QWidget* BuildSimilarPanel();
  SkinButton* MakeButton(QWidget* parent, int pictureSet, const QString& caption);
  QLineEdit* MakeTextBox(QWidget* parent, int maxLength);
  QRadioButton* MakeOption(QWidget* parent, QButtonGroup* group, const QString& caption);
  int CheckedIndex(const QButtonGroup* group) const;

  QLabel* lblCaps_;
  std::array<SkinButton*, 4> picTabs_{};
  std::array<QWidget*, 4> picFormTabs_{};
  std::array<QLabel*, 2> lblMessage_{};
  std::array<QLineEdit*, 2> txtFreeword_{};
  std::array<QLineEdit*, 2> txtKeyword_{};
  std::array<QComboBox*, 3> cboWebSource_{};
  std::array<SkinButton*, 2> picSearchs_{};
  std::array<QRadioButton*, 3> optPara1_{};
  std::array<QRadioButton*, 4> optPara2_{};
  std::array<QRadioButton*, 3> optPara3_{};
  QButtonGroup* groupPara1_;
  QButtonGroup* groupPara2_;
  QButtonGroup* groupPara3_;
  std::array<SkinButton*, 3> picButtons_{};
  QComboBox* cboCollect_ = nullptr;
  QLabel* imgArrow_ = nullptr;
  QLabel* lblCollectMessage_ = nullptr;
  QLabel* lblSourceCap_ = nullptr;
  SkinButton* imgClose_;

  QTimer tmrArrow_;
  EngineWaitTimer tmrEngineResponse_;
  WordBankEngine engine_;
  WebSourceLists webSources_;
  MainBarPrefill prefill_;
  AddressOpener opener_;

  int currentTab_ = 99;
  int arrowBlinks_ = 0;
  QString exampleText_;
  bool activating_ = false;
};

// The one look-up window, made on first use.
frmCollocation& CollocationWindow();
// Deletes the window: when the program ends (ReleaseWindowsAtQuit), and at
// the end of a test program.
void ReleaseCollocationWindow();

}  // namespace vm
