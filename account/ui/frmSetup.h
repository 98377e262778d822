#pragma once
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <array>

#include "account/SetupChoices.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class ClickLabel;
class SkinButton;

// The settings window: the input box's font size, the main bar above all
// windows, the password filled in at start, the opacity of the program's
// windows and the learner's education. Moving the slider changes the open
// windows at once; Save writes setup.set, sends the server's copy and
// applies the settings to the main bar; Cancel puts the saved opacity back.
// In the desktop edition it also starts the import of an older account's
// records. SetupOpen is true while it is loaded.
class frmSetup : public SkinnedWindow {
  Q_OBJECT
 public:
  // The picture buttons.
  enum Button { kCancel = 0, kSave = 1, kImport = 2 };

  frmSetup();

  // The menu's command: a new window, loaded afresh and shown (not modal).
  void ShowSetup();
  // The menu's unload before ShowSetup.
  void UnloadSetup();
  // Opening: SetupOpen, the place, the fade-in to FormAlphaMax, the
  // controls filled from the setting globals.
  void Form_Load();
  void SetDefaultValue();
  // The controls' values to the globals and setup.set, and the server's
  // copy sent without waiting for it; the main bar's input box takes the
  // font size.
  void SaveSetupToRegistry();
  void picButtons_Click(int index);
  void imgClose_Click();
  // The slider moved: FormAlphaMax follows it and, once loaded, every open
  // window listed for it and the main bar show it.
  void sdrTransform_Change();
  void SetMouseIconHand();
  void picButtonsResetImage();

  // What the controls show now.
  SetupChoices Choices() const;

  // The close picture cancels.
  void closeForm() override;

  QRadioButton* optFontSize(int index) const { return optFontSize_[index]; }
  ClickLabel* lblFontSize(int index) const { return lblFontSize_[index]; }
  QCheckBox* chkAlwaysOnTop() const { return chkAlwaysOnTop_; }
  QCheckBox* chkAutoInputPassword() const { return chkAutoInputPassword_; }
  QCheckBox* chkAutoCleanRec() const { return chkAutoCleanRec_; }
  QCheckBox* chkFeedbackErrData() const { return chkFeedbackErrData_; }
  ClickLabel* lblAlwaysOnTop() const { return lblAlwaysOnTop_; }
  QSlider* sdrTransform() const { return sdrTransform_; }
  QComboBox* cboHighestDegree() const { return cboHighestDegree_; }
  QRadioButton* optHighestDegree(int index) const { return optHighestDegree_[index]; }
  ClickLabel* lblHighestDegree(int index) const { return lblHighestDegree_[index]; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  SkinButton* imgClose() const { return imgClose_; }
  QLabel* lblVersion() const { return lblVersion_; }
  QLabel* lblSysnDisable() const { return lblSysnDisable_; }
  QLabel* lblSpecMessage() const { return lblSpecMessage_; }

 protected:
  void OnUnload() override;
  // Closed by the window manager: cancelled like the close picture.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Cancel();
  void Save();
  void Import();
  QCheckBox* addCheck(const QString& name, const QString& caption, int top, ClickLabel** label);

  std::array<QRadioButton*, 3> optFontSize_{};
  std::array<ClickLabel*, 3> lblFontSize_{};
  QButtonGroup fontSizeGroup_;
  QCheckBox* chkAlwaysOnTop_;
  ClickLabel* lblAlwaysOnTop_;
  QCheckBox* chkAutoInputPassword_;
  ClickLabel* lblAutoInputPassword_;
  QCheckBox* chkAutoCleanRec_;
  ClickLabel* lblAutoCleanRec_;
  QCheckBox* chkFeedbackErrData_;
  ClickLabel* lblFeedbackErrData_;
  QSlider* sdrTransform_;
  QComboBox* cboHighestDegree_;
  std::array<QRadioButton*, 2> optHighestDegree_{};
  std::array<ClickLabel*, 2> lblHighestDegree_{};
  QButtonGroup degreeGroup_;
  std::array<SkinButton*, 3> picButtons_{};
  SkinButton* imgClose_;
  QLabel* lblVersion_;
  QLabel* lblSysnDisable_;
  QLabel* lblSpecMessage_;
  bool loading_ = false;
};

// The program's one settings window, made on first use.
frmSetup& SetupWindow();

}  // namespace vm
