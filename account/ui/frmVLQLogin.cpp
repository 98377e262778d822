#include "account/ui/frmVLQLogin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "account/ui/CampusLoginArt.h"
#include "startup/skin/FadeState.h"
#include "startup/ui/KeyFilter.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

// Places in twips (15 twips = 1 pixel).
constexpr double kCaptionLeft = 420;
constexpr double kCaptionWidth = 1350;
constexpr double kFieldLeft = 1800;
constexpr double kFieldWidth = 3750;
constexpr double kLineHeight = 390;

const char* const kLabelStyle = "color: #203040; font-size: 13px;";
const char* const kBoxStyle =
    "QLineEdit { font-size: 14px; padding: 1px 4px; border: 1px solid #9aa8b8;"
    " background: white; lineedit-password-character: 42; }";

QPixmap loginPicture(const QString& name) { return ArtPixmap(CampusLoginArtPictures(), name); }

QString serverStyle(CampusLoginView::ServerLook look) {
  switch (look) {
    case CampusLoginView::ServerLook::Found:
      return "color: rgb(0, 0, 192); font-size: 13px;";
    case CampusLoginView::ServerLook::Failed:
      return "color: rgb(255, 0, 0); font-size: 13px;";
    case CampusLoginView::ServerLook::Plain:
      break;
  }
  return kLabelStyle;
}

// A focus change that leaves the box inside the window; losing the focus to
// another window (a message box) is no leaving.
bool leavesTheBox(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace

frmVLQLogin& frmVLQLogin::Instance() {
  static frmVLQLogin* window = new frmVLQLogin;
  return *window;
}

frmVLQLogin::frmVLQLogin() : SkinnedWindow(nullptr, Qt::WindowStaysOnTopHint), logic_(*this) {
  setObjectName("frmVLQLogin");
  setWindowTitle(QStringLiteral(u"Velmora 登入"));
  SetBackground(loginPicture(CampusLoginBackgroundName()));
  QWidget* bg = Background();

  addCaption("lblPara1_0", QStringLiteral(u"請輸入帳號"), 930);
  addCaption("lblPara1_1", QStringLiteral(u"請輸入密碼"), 1470);
  addCaption("lblPara1_3", QStringLiteral(u"伺服器"), 2010);

  txtLogin_ = new QLineEdit(bg);
  txtLogin_->setObjectName("txtLogin");
  txtLogin_->setStyleSheet(kBoxStyle);
  PlaceTwips(txtLogin_, kFieldLeft, 900, kFieldWidth, kLineHeight);
  // Letters without change of case, digits, "-", "." and "_"; no blanks.
  KeyFilter::InstallLoginFilter(txtLogin_, QString(), false);
  // Installed after the key filter, so it sees every key first, also the
  // keys the filter drops.
  txtLogin_->installEventFilter(this);
  connect(txtLogin_, &QLineEdit::textEdited, this, [this] { logic_.LoginChanged(); });
  connect(txtLogin_, &QLineEdit::returnPressed, this,
          [this] { txtPassword_->setFocus(Qt::OtherFocusReason); });

  txtPassword_ = new QLineEdit(bg);
  txtPassword_->setObjectName("txtPassword");
  txtPassword_->setStyleSheet(kBoxStyle);
  txtPassword_->setEchoMode(QLineEdit::Password);
  PlaceTwips(txtPassword_, kFieldLeft, 1440, kFieldWidth, kLineHeight);
  connect(txtPassword_, &QLineEdit::returnPressed, this, [this] { logic_.picButtons_Click(0); });

  lblACServer_ = new QLabel(bg);
  lblACServer_->setObjectName("lblACServer");
  lblACServer_->setStyleSheet(kLabelStyle);
  PlaceTwips(lblACServer_, kFieldLeft, 2010, kFieldWidth, 330);

  auto* message = new QLabel(bg);
  message->setObjectName("lblMessage_0");
  message->setStyleSheet("color: #6a4a10; font-size: 12px;");
  message->setWordWrap(true);
  message->setText(QStringLiteral(u"若為第一次啟用，請設定密碼（4～10位字元，限用字母及數字）"));
  PlaceTwips(message, 300, 2430, 5400, 600);

  const double buttonLeft[2] = {1500, 3120};
  for (int index = 0; index < 2; ++index) {
    picButtons_[index] = new SkinButton(bg, loginPicture(CampusLoginButtonName(index, "off")),
                                        loginPicture(CampusLoginButtonName(index, "over")),
                                        loginPicture(CampusLoginButtonName(index, "on")));
    picButtons_[index]->setObjectName(QStringLiteral("picButtons_%1").arg(index));
    MoveTwips(picButtons_[index], buttonLeft[index], 3210);
    connect(picButtons_[index], &SkinButton::clicked, this,
            [this, index] { logic_.picButtons_Click(index); });
  }
}

QLabel* frmVLQLogin::addCaption(const char* name, const QString& text, double top) {
  auto* caption = new QLabel(text, Background());
  caption->setObjectName(QLatin1String(name));
  caption->setStyleSheet(kLabelStyle);
  PlaceTwips(caption, kCaptionLeft, top, kCaptionWidth, 330);
  return caption;
}

void frmVLQLogin::Load() {
  if (IsLoaded()) {
    raise();
    activateWindow();
    return;
  }
  MarkLoaded();
  vm::CenterForm(this);
  BeginFadeIn(kBoxTargetOpacity);
  show();
  raise();
  activateWindow();
  logic_.SetDefaultValue();
  (txtLogin_->text().isEmpty() ? txtLogin_ : txtPassword_)->setFocus(Qt::OtherFocusReason);
}

QString frmVLQLogin::LoginText() const { return txtLogin_->text(); }
void frmVLQLogin::SetLoginText(const QString& text) { txtLogin_->setText(text); }
QString frmVLQLogin::PasswordText() const { return txtPassword_->text(); }
void frmVLQLogin::SetPasswordText(const QString& text) { txtPassword_->setText(text); }
QString frmVLQLogin::ServerText() const { return lblACServer_->text(); }

void frmVLQLogin::ShowServer(const QString& text, ServerLook look) {
  lblACServer_->setStyleSheet(serverStyle(look));
  lblACServer_->setText(text);
}

void frmVLQLogin::FocusLogin() { putFocus(txtLogin_); }

// The box the learner had moved to (the password box after Enter in the login
// box) has the focus again when the window comes back.
double frmVLQLogin::Park() {
  focusBeforePark_ = focusWidget();
  focusOnActivation_.clear();
  return ParkWindow(this);
}

void frmVLQLogin::Unpark(double left) {
  UnparkWindow(this, left);
  // Hidden while parked, the window takes the activation back itself: the
  // learner goes on typing in it, whatever window had it meanwhile. A window
  // system that kept it focused all along sends no new activation, so the
  // widgets are told at once.
  activateWindow();
  if (!isActiveWindow() && QGuiApplication::focusWindow() == windowHandle())
    QApplication::setActiveWindow(this);
  if (focusBeforePark_) putFocus(focusBeforePark_);
}

void frmVLQLogin::putFocus(QWidget* box) {
  box->setFocus(Qt::OtherFocusReason);
  focusOnActivation_ = isActiveWindow() ? nullptr : box;
}

void frmVLQLogin::CenterForm() { vm::CenterForm(this); }

void frmVLQLogin::SetFormEnabled(bool enabled) {
  // The box that had the focus gets it back when the window is enabled again.
  if (!enabled) focusBeforeDisable_ = focusWidget();
  setEnabled(enabled);
  if (enabled && focusBeforeDisable_) focusBeforeDisable_->setFocus(Qt::OtherFocusReason);
}

void frmVLQLogin::ReleaseButtonImages() {
  for (SkinButton* button : picButtons_) button->ResetImage();
}

void frmVLQLogin::UnloadForm() { Unload(); }

bool frmVLQLogin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != txtLogin_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && (!key->text().isEmpty() || key->matches(QKeySequence::Paste)))
      logic_.LoginChanged();
  } else if (event->type() == QEvent::FocusOut && leavesTheBox(static_cast<QFocusEvent*>(event))) {
    // After the focus has settled: the look-up parks the window and waits for
    // message boxes.
    QMetaObject::invokeMethod(
        this, [this] { logic_.txtLogin_LostFocus(); }, Qt::QueuedConnection);
  }
  return false;
}

void frmVLQLogin::changeEvent(QEvent* event) {
  SkinnedWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !focusOnActivation_) return;
  focusOnActivation_->setFocus(Qt::OtherFocusReason);
  focusOnActivation_.clear();
}

void frmVLQLogin::closeEvent(QCloseEvent* event) {
  // The window manager's close (Alt+F4) counts as Exit; the window itself
  // only ever hides.
  event->ignore();
  logic_.CloseRequested();
}

void frmVLQLogin::OnUnload() {
  focusBeforePark_.clear();
  focusOnActivation_.clear();
  txtPassword_->clear();
  setEnabled(true);
  ReleaseButtonImages();
  logic_.Unloaded();
}

void ShowCampusLoginWindow() { frmVLQLogin::Instance().Load(); }

}  // namespace vm
