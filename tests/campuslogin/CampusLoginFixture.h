#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

#include "account/ui/frmVLQLogin.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/Prompts.h"
#include "tests/settings/SettingsScratch.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

inline constexpr char kCampusKey[] = "campuskey";
inline constexpr int kLimitMs = 10000;

// The scripted boxes, recording each message as "id/caption kind" and
// whether the login window was parked while it was shown.
class RecordingPrompts : public ScriptedPrompts {
 public:
  QString MessageBox(const QString& id, int icon, const QString& buttons,
                     const QString& captionKind) override;
  void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                      const QString& captionKind) override;
  // Whether a wait box has shown; the server's thread may wait for it.
  bool WaitBoxShownSoon() const;

  std::atomic<int> waitBoxes{0};  // wait boxes shown
  QStringList messages;           // "id/caption kind", in order
  QList<bool> parked;             // the login window parked during each message
  std::function<void(const QString& id)> onMessage;
};

// A scratch base folder with the data folder and a password key of its own,
// the local server on a free port of 127.0.0.1 holding campus logins (it is
// the account-management server and, as the host it names, the campus
// server too), scripted boxes, and the login window.
class CampusLoginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static frmVLQLogin& window() { return frmVLQLogin::Instance(); }
  static QLineEdit* box(const char* name) { return window().findChild<QLineEdit*>(name); }
  // Whether the box takes the focus: it comes with the window's activation,
  // which the system hands over in its own time (after a wait box closed).
  static bool HasFocusSoon(const char* name) {
    return WaitUntil([name] { return box(name)->hasFocus(); }, kLimitMs);
  }
  // Whether the window is the active one again after a park.
  static bool IsActiveSoon() {
    return WaitUntil([] { return window().isActiveWindow(); }, kLimitMs);
  }
  static QLabel* label(const char* name) { return window().findChild<QLabel*>(name); }
  static QString serverShown() { return label("lblACServer")->text(); }

  // As the start-up does: both flags false, the window shown, not modal.
  void Open();
  // Typing into the login box, and Enter there (the focus moves on and a
  // look-up runs when the login was typed).
  void TypeLogin(const QString& text);
  void PressEnterInLogin();
  // The password typed and Enter in the password box (the Login button).
  void LoginWithPassword(const QString& password);
  void ClickButton(int index);

  void WriteCert(const QByteArray& bytes);
  void WriteSetup(const QByteArray& bytes);
  QByteArray CertBytes() const { return ReadFile(certPath()); }
  QString certPath() const;
  int Asked(const QString& page) const { return server_->ReceivedCount(page); }
  // The learner sees the window: loaded, shown and not parked.
  static bool OnScreen();

  ScratchFolder scratch_;
  ScopedEnv config_{"XDG_CONFIG_HOME", QFile::encodeName(scratch_.file("config"))};
  RecordingPrompts prompts_;
  std::unique_ptr<standin::LocalServer> server_;
};

}  // namespace vm::test
