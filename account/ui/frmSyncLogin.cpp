/*
 * Asks for an older account's number and password in a modal dialog while the caller waits inside
 * ShowModal. The shared state is answer_: empty means the question is still open, and filling it
 * ends the wait. OK, Enter in the password box, Cancel and the close paths all act only while it
 * is empty, so the first answer stands. The window object is reused, so both loading and unloading
 * empty the boxes.
 */
#include "account/ui/frmSyncLogin.h"

#include <QCloseEvent>

#include "account/OldAccountLogin.h"
#include "account/ui/AccountArt.h"
#include "account/ui/AccountPictures.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }

// Both boxes take at most this many characters.
constexpr int kInputLimit = 25;

// Made without text; Form_Load fills it in at each opening.
QLabel* label(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* text = new QLabel(parent);
  text->setObjectName(name);
  text->setWordWrap(true);
  PlaceTwips(text, px(left), px(top), px(width), px(height));
  return text;
}

QLineEdit* inputBox(QWidget* parent, const QString& name, int top) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  // The limit also cuts text that is pasted in.
  box->setMaxLength(kInputLimit);
  PlaceTwips(box, px(100), px(top), px(220), px(26));
  return box;
}

}  // namespace

// No open flag is handed to the base class here; waiting_ and IsLoaded tell the dialog's state.
frmSyncLogin::frmSyncLogin() : SkinnedWindow(nullptr) {
  setObjectName("frmSyncLogin");
  setWindowTitle(QStringLiteral(u"舊帳號資料整合"));
  setFont(AccountFont());
  SetBackground(AccountPicture(AccountBackgroundName("synclogin")));
  imgClose_ = AddCloseButton(px(362), px(5));
  imgClose_->setObjectName("imgClose");
  imgClose_->setToolTip(QStringLiteral(u"關閉"));

  lblS_[0] = label(this, "lblS0", 20, 44, 360, 22);
  lblS_[0]->setFont(AccountFont(14, true));
  lblMessage_[0] = label(this, "lblMessage0", 20, 68, 360, 40);
  lblS_[1] = label(this, "lblS1", 40, 118, 50, 22);
  lblS_[2] = label(this, "lblS2", 40, 152, 50, 22);
  // A narrow column for the mark: it ends at 20 + 16 = 36 pixels, just left of the notice at 38.
  lblMessage_[2] = label(this, "lblMessage2", 20, 190, 16, 20);
  lblMessage_[1] = label(this, "lblMessage1", 38, 190, 340, 36);

  txtPno_ = inputBox(this, "txtPno", 116);
  QFont accountFont(QStringLiteral("Courier New"));
  accountFont.setStyleHint(QFont::Monospace);
  accountFont.setPointSize(12);
  accountFont.setBold(true);
  txtPno_->setFont(accountFont);
  txtPass_ = inputBox(this, "txtPass", 150);
  // Never shown in clear; every character stands as "*".
  txtPass_->setEchoMode(QLineEdit::Password);
  txtPass_->setStyleSheet("lineedit-password-character: 42;");
  setTabOrder(txtPno_, txtPass_);

  const std::array<QString, 2> captions{QStringLiteral(u"確定"), QStringLiteral(u"取消")};
  for (int i = 0; i < 2; ++i) {
    cmdButtons_[i] = new QPushButton(captions[i], this);
    cmdButtons_[i]->setObjectName(QStringLiteral("cmdButtons%1").arg(i));
    PlaceTwips(cmdButtons_[i], px(110 + 100 * i), px(230), px(80), px(28));
    connect(cmdButtons_[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
  }
  setTabOrder(txtPass_, cmdButtons_[0]);
  setTabOrder(cmdButtons_[0], cmdButtons_[1]);
  connect(txtPass_, &QLineEdit::returnPressed, this, [this] { cmdButtons_Click(0); });
}

QString frmSyncLogin::ShowModal() {
  // One login at a time: a second request while one waits is refused.
  if (waiting_) return QStringLiteral("CANCEL");
  waiting_ = true;
  // An answer left from the previous login would end the wait below at once.
  answer_.clear();
  // A dialog still fading out from its last answer starts afresh.
  if (IsLoaded()) Unload();
  Form_Load();
  // Set before show, because Qt does not apply a modality change to a window that is already
  // visible.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  txtPno_->setFocus();
  // Sent before the wait begins; a receiver that answers straight away simply makes the wait end
  // at once.
  emit Shown();
  WaitUntil([this] { return !answer_.isEmpty() || !IsLoaded(); });
  // Unloaded by other means (the program ends): nothing was accepted.
  if (answer_.isEmpty()) answer("CANCEL");
  waiting_ = false;
  return answer_;
}

void frmSyncLogin::Form_Load() {
  MarkLoaded();
  imgClose_->ResetImage();
  SetHandCursor(imgClose_);
  CenterForm(this);
  lblS_[0]->setText(QStringLiteral(u"要作資料整合的舊帳號密碼"));
  lblS_[1]->setText(QStringLiteral(u"帳號"));
  lblS_[2]->setText(QStringLiteral(u"密碼"));
  lblMessage_[0]->setText(
      QStringLiteral(u"如果您要匯入前一個帳號的資料到本電腦，請輸入該帳號以及該帳號所使用的密碼"));
  lblMessage_[1]->setText(QStringLiteral(u"請注意：伺服器上過期帳號的資料，\n只會保存６０天"));
  lblMessage_[2]->setText(QStringLiteral(u"※"));
  txtPno_->clear();
  txtPass_->clear();
  BeginStandardFadeIn();
}

void frmSyncLogin::cmdButtons_Click(int index) {
  // While the dialog fades out after an answer its buttons can still be clicked; such clicks are
  // ignored.
  if (!IsLoaded() || !answer_.isEmpty()) return;
  if (index == 0) {
    // A failed check leaves the dialog open with the typed text, so the learner can try again.
    if (!CheckOldAccountLogin(txtPno_->text(), txtPass_->text())) return;
    // The dialog is already unloaded when the caller resumes with "OK". On Cancel the answer comes
    // first, so ShowModal can return while the fade still runs.
    Unload();
    answer("OK");
  } else if (index == 1) {
    closeForm();
  }
}

void frmSyncLogin::closeForm() {
  if (!answer_.isEmpty()) return;
  answer("CANCEL");
  StartFadeOut();
}

void frmSyncLogin::answer(const QString& word) {
  answer_ = word;
  App().wait.MessageBoxReply = word;
}

void frmSyncLogin::OnUnload() {
  // The window object lives on after closing, so the typed password must not stay in it.
  txtPno_->clear();
  txtPass_->clear();
  setWindowModality(Qt::NonModal);
}

void frmSyncLogin::closeEvent(QCloseEvent* event) {
  // The dialog is not closed by Qt; a loaded one goes through closeForm, so that the waiting
  // caller gets "CANCEL".
  event->ignore();
  if (IsLoaded()) closeForm();
}

frmSyncLogin& SyncLoginWindow() {
  // Made on first call and kept for later logins.
  static frmSyncLogin* window = new frmSyncLogin;
  return *window;
}

}  // namespace vm
