/*
 * Asks for an essay title and, on OK, replaces the windows of the running practice with a fresh
 * essay window. Button clicks and the Return key meet in picButtons_Click, which closes the dialog
 * before it does anything else. The essay list and the topic chooser are reached only through the
 * two callbacks set from outside, and either may be left unset.
 */
#include "essay/ui/frmEssayInputForm.h"

#include "essay/EssayWindowHooks.h"
#include "essay/OwnTopic.h"
#include "essay/ui/TopicsArt.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

QPixmap picture(const QString& name) { return ArtPixmap(TopicsArtPictures(), name); }

QFont arialFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(15);  // 11.25 points at 96 dots per inch
  return font;
}

}  // namespace

frmEssayInputForm::frmEssayInputForm() : SkinnedWindow(&App().windows.EssayInputFormOpen) {
  setObjectName("frmEssayInputForm");
  setWindowTitle(QStringLiteral(u"自定題目"));
  SetBackground(picture("owntopic_background"));
  lblMessage_ = new QLabel(Background());
  lblMessage_->setObjectName("lblMessage");
  lblMessage_->setFont(arialFont());
  lblMessage_->setStyleSheet(QStringLiteral("color: #FFCC00; background: transparent;"));
  PlaceTwips(lblMessage_, 810, 930, 6045, 375);
  txtInput_ = new QLineEdit(Background());
  txtInput_->setObjectName("txtInput");
  txtInput_->setFont(arialFont());
  txtInput_->setStyleSheet(QStringLiteral("color: #000000; background: #FFFFFF;"));
  // The limit holds for the proposed title too, since QLineEdit also cuts text set by the program.
  txtInput_->setMaxLength(kOwnTopicTitleMaxLength);
  PlaceTwips(txtInput_, 810, 1440, 6045, 375);
  connect(txtInput_, &QLineEdit::returnPressed, this, [this] { picButtons_Click(0); });
  const std::array<double, 2> lefts{1380, 3750};
  for (int i = 0; i < 2; ++i) {
    picButtons_[i] =
        new SkinButton(Background(), picture(TopicsButtonPictureName("chooser", i, "off")),
                       picture(TopicsButtonPictureName("chooser", i, "over")),
                       picture(TopicsButtonPictureName("chooser", i, "on")));
    picButtons_[i]->setObjectName(QString("picButtons%1").arg(i));
    PlaceTwips(picButtons_[i], lefts[i], 2160, 2400, 510);
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }
}

frmEssayInputForm::~frmEssayInputForm() = default;

void frmEssayInputForm::ShowWindow() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
  // With the proposed title selected by SetDefaultValue, the focus lets the first key typed
  // replace it.
  txtInput_->setFocus();
}

void frmEssayInputForm::Form_Load() {
  MarkLoaded();
  SetMouseIconHand();
  CenterForm(this);
  BeginStandardFadeIn();
  SetDefaultValue();
}

// The text must be set before selectAll, because setText clears the selection. This runs from
// Form_Load only, so showing a dialog that is still loaded keeps what was typed.
void frmEssayInputForm::SetDefaultValue() {
  lblMessage_->setText(QStringLiteral("請輸入您的短文題目"));
  txtInput_->setText(DefaultOwnTopicTitle());
  txtInput_->selectAll();
}

void frmEssayInputForm::SetMouseIconHand() {
  for (SkinButton* button : picButtons_) SetHandCursor(button);
}

void frmEssayInputForm::picButtonsResetImage() {
  for (SkinButton* button : picButtons_) button->ResetImage();
}

// Clicks count only while the dialog is loaded and not fading out, which a negative fade step
// tells. Cancel brings the chooser back only if ChooserFollowsCancel agrees and the callback is
// set.
void frmEssayInputForm::picButtons_Click(int index) {
  // A second click while the dialog fades out starts nothing more.
  if (!IsLoaded() || Fade().step() < 0) return;
  if (index == 0) {
    // The title is copied before the dialog starts to close, so nothing that follows depends on
    // the input field.
    const QString typed = txtInput_->text();
    closeForm();
    // The new topic is set first, then the old essay window, the list and the first-text view are
    // unloaded. OpenEssayWindow comes after them, so the window it opens is not the one just
    // unloaded.
    BeginOwnTopic(typed);
    UnloadEssayWindowNow();
    if (unloadCollect_) unloadCollect_();
    UnloadFirstTextViewNow();
    OpenEssayWindow();
    LetEventsRun();
  } else if (index == 1) {
    closeForm();
    if (ChooserFollowsCancel() && showChooser_) showChooser_();
  }
}

}  // namespace vm
