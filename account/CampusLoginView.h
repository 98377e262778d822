#pragma once
#include <QString>

namespace vm {

// What the campus login needs of its window frmVLQLogin. The window
// implements it; tests of the logic may use a fake.
class CampusLoginView {
 public:
  // How the server field looks: its first text, a server the look-up found
  // (dark blue), or a failed look-up (red).
  enum class ServerLook { Plain, Found, Failed };

  virtual ~CampusLoginView() = default;

  virtual QString LoginText() const = 0;  // txtLogin
  virtual void SetLoginText(const QString& text) = 0;
  virtual QString PasswordText() const = 0;  // txtPassword
  virtual void SetPasswordText(const QString& text) = 0;
  virtual QString ServerText() const = 0;  // lblACServer
  virtual void ShowServer(const QString& text, ServerLook look) = 0;
  virtual void FocusLogin() = 0;

  // Moves the window to Left -20000 twips and answers the Left it had.
  virtual double Park() = 0;
  virtual void Unpark(double left) = 0;
  // Centres the window on the screen, which also brings it back.
  virtual void CenterForm() = 0;
  virtual void SetFormEnabled(bool enabled) = 0;
  // Both buttons back to their resting pictures.
  virtual void ReleaseButtonImages() = 0;
  // Hides the window at once, without a fade-out.
  virtual void UnloadForm() = 0;
};

}  // namespace vm
