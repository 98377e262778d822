/*
 * Asks how exported sentences are laid out and returns the answer as a string. ShowModal shows the
 * window and waits until it is hidden; meanwhile a button, Escape or a close request reaches
 * picButtons_Click, which stores the answer in lblOpt_ and starts the fade. OnFadedOut then hides
 * the window, which ends the wait. The flag closing_ spans the time from the answer to the next
 * display.
 */
#include "records/ui/frmBindSelect.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/WaitUntil.h"
#include "records/ui/SentencesArt.h"
#include "records/ui/SentencesLayout.h"
#include "records/ui/SentencesPictures.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {

frmBindSelect::frmBindSelect() : SkinnedWindow(&App().windows.BindSelectOpen) {
  setObjectName("frmBindSelect");
  setWindowTitle(QStringLiteral(u"輸出選項"));
  SetBackground(SentencesPicture("bindselect_background"));
  QWidget* bg = Background();

  const QString captions[2] = {QStringLiteral(u"將句子併為一個段落"),
                               QStringLiteral(u"句子各自獨立為一行")};
  QFont captionFont(QStringLiteral("新細明體"));
  captionFont.setPixelSize(15);
  for (int i = 0; i < 2; ++i) {
    optLink_[i] = new QRadioButton(bg);
    optLink_[i]->setObjectName(QStringLiteral("optLink%1").arg(i));
    optLink_[i]->move(records::kOptionLeft, records::kOptionTop[i]);
    optLink_[i]->resize(optLink_[i]->sizeHint());
    lblOption_[i] = new QLabel(captions[i], bg);
    lblOption_[i]->setObjectName(QStringLiteral("lblOption%1").arg(i));
    lblOption_[i]->setFont(captionFont);
    lblOption_[i]->setStyleSheet("color: #FFFFFF;");
    lblOption_[i]->setGeometry(records::kOptionLeft + 26, records::kOptionTop[i] - 2, 240, 24);
    SetHandCursor(lblOption_[i]);
    // A QLabel has no clicked signal, so eventFilter watches the captions for mouse releases.
    lblOption_[i]->installEventFilter(this);
  }

  const char* keys[2] = {"ok", "cancel"};
  const int width = records::ButtonSize("ok").width();
  // Centres the pair of buttons: (352 - 2 * 80 - 8) / 2 = 92, so they start at 92 and 180.
  int left = (records::kBindSelectSize.width() - 2 * width - records::kButtonGap) / 2;
  for (int i = 0; i < 2; ++i) {
    picButtons_[i] = new SkinButton(bg, SentencesPicture(RecordButtonPictureName(keys[i], "off")),
                                    SentencesPicture(RecordButtonPictureName(keys[i], "over")),
                                    SentencesPicture(RecordButtonPictureName(keys[i], "on")));
    picButtons_[i]->setObjectName(QStringLiteral("picButtons%1").arg(i));
    picButtons_[i]->move(left, records::kDialogButtonsTop);
    left += width + records::kButtonGap;
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }
}

frmBindSelect::~frmBindSelect() = default;

void frmBindSelect::Form_Load() {
  optLink_[1]->setChecked(true);
  CenterForm(this);
}

QString frmBindSelect::ShowModal() {
  if (!IsLoaded()) Form_Load();
  // Open from every display until it closes.
  MarkLoaded();
  // The previous close left this set, and picButtons_Click would ignore each click if it stayed
  // so.
  closing_ = false;
  setWindowModality(Qt::ApplicationModal);
  BeginStandardFadeIn();
  show();
  raise();
  activateWindow();
  // The answer is stored before the fade starts, so it is ready when the window disappears.
  WaitUntil([this] { return !isVisible(); });
  return lblOpt_;
}

void frmBindSelect::picButtons_Click(int index) {
  // The buttons are still on screen during the fade; a second click or Escape must not change the
  // answer already given.
  if (closing_) return;
  if (index == 0)
    lblOpt_ = optLink_[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
  else if (index == 1)
    lblOpt_.clear();
  else
    return;
  closeForm();
}

void frmBindSelect::lblOption_Click(int index) {
  if (index == 0 || index == 1) optLink_[index]->setChecked(true);
}

void frmBindSelect::closeForm() {
  closing_ = true;
  StartFadeOut();
  App().windows.BindSelectOpen = false;
}

void frmBindSelect::OnFadedOut() {
  // Hidden, never unloaded: the answer and the chosen option stay.
  hide();
  // Done after hide, because Qt does not apply a change of modality to a visible window.
  setWindowModality(Qt::NonModal);
}

bool frmBindSelect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < 2; ++i) {
      if (watched == lblOption_[i]) {
        lblOption_Click(i);
        // The release is consumed here, so the label does not handle it as well.
        return true;
      }
    }
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void frmBindSelect::keyPressEvent(QKeyEvent* event) {
  // Escape is the cancel button.
  if (event->key() == Qt::Key_Escape) {
    picButtons_Click(1);
    return;
  }
  SkinnedWindow::keyPressEvent(event);
}

void frmBindSelect::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: cancelled, and the dialog only hides.
  event->ignore();
  // The ignored event keeps the window on screen, so the cancel path can fade it out before it is
  // hidden.
  picButtons_Click(1);
}

}  // namespace vm
