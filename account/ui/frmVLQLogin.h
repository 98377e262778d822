#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "account/CampusLogin.h"
#include "account/CampusLoginView.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class SkinButton;

// The campus login window of the campus edition: login, password, the
// account's server and the Login and Exit buttons. It stands above all other
// windows, fades in to 240 and is shown without being modal; the start-up
// waits for CloudLoginDone, which the window sets however it closes
// (Login, Exit, the window manager, or an unload by the program).
class frmVLQLogin : public SkinnedWindow, public CampusLoginView {
  Q_OBJECT
 public:
  // Created on first use; lives for the program's life.
  static frmVLQLogin& Instance();

  // Form_Load: the window shown above all others, centred, fading in; then
  // SetDefaultValue. Returns at once. A call while it is loaded only brings
  // it forward.
  void Load();
  CampusLogin& Logic() { return logic_; }

  // CampusLoginView
  QString LoginText() const override;
  void SetLoginText(const QString& text) override;
  QString PasswordText() const override;
  void SetPasswordText(const QString& text) override;
  QString ServerText() const override;
  void ShowServer(const QString& text, ServerLook look) override;
  void FocusLogin() override;
  double Park() override;
  void Unpark(double left) override;
  void CenterForm() override;
  void SetFormEnabled(bool enabled) override;
  void ReleaseButtonImages() override;
  void UnloadForm() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void OnUnload() override;

 private:
  frmVLQLogin();
  QLabel* addCaption(const char* name, const QString& text, double top);
  // Gives `box` the focus now and again when the window next becomes the
  // active one: a parked window is hidden, and the window system may hand
  // it the activation back later, when the toolkit would pick a box itself.
  void putFocus(QWidget* box);

  CampusLogin logic_;
  QLineEdit* txtLogin_;
  QLineEdit* txtPassword_;
  QLabel* lblACServer_;
  SkinButton* picButtons_[2];
  QPointer<QWidget> focusBeforeDisable_;
  QPointer<QWidget> focusBeforePark_;
  QPointer<QWidget> focusOnActivation_;
};

// Shows the campus login window, not modal, and returns at once (the
// start-up's showCampusLogin).
void ShowCampusLoginWindow();

}  // namespace vm
