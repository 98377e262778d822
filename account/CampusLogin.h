#pragma once
#include <QString>

#include "account/CampusLoginView.h"

namespace vm {

// The campus login of the campus edition, without its window: the server
// look-up on the account-management server, the login on the server it names
// and vlqcert.set. It reports to the start-up through CloudLoginOk (true only
// after a successful login) and CloudLoginDone (true however the window
// closes).
class CampusLogin {
 public:
  explicit CampusLogin(CampusLoginView& view);

  // The texts the server field shows before and after a failed look-up.
  static const QString kServerNotYetKnown;
  static const QString kServerLookupFailed;

  // Empty boxes, the server not yet known, then ZQTCert_IO("R"). Starts a
  // fresh session of the window.
  void SetDefaultValue();
  // "R" fills the window from vlqcert.set (the password only when setup.set's
  // autoKeyinPw is "1"); "W" stores the window's server, login and password.
  void ZQTCert_IO(const QString& mode);

  // The learner typed a key other than Enter into the login box (also one the
  // key filter drops) or changed the login in another way: the next time the
  // box loses the focus the server is looked up again.
  void LoginChanged() { loginChanged_ = true; }
  bool LoginChangedFlag() const { return loginChanged_; }
  // The login box lost the focus: the server look-up when the login changed.
  void txtLogin_LostFocus();
  // 0 the Login button (also Enter in the password box), 1 the Exit button.
  void picButtons_Click(int index);
  // Closing the window in any other way counts as Exit.
  void CloseRequested() { exitLogin(); }
  // The window has been unloaded, by whatever means: the start-up's wait ends.
  void Unloaded();

  bool Busy() const { return busy_; }

 private:
  bool runServerLookup();
  void login();
  void exitLogin();
  void refuse(const QString& messageId, const QString& captionKind);
  void comeBack();
  void succeed(const QString& login);
  void showMessage(const QString& id, const QString& captionKind);

  CampusLoginView& view_;
  bool loginChanged_ = false;
  bool busy_ = false;
  bool finished_ = false;
};

}  // namespace vm
