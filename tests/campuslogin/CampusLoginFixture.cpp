/*
 * Plays a learner's keys and clicks on the campus login window while a local server answers from
 * the same process. SetUp fills the application state, starts the server and installs the prompts;
 * a test then calls Open before it types or clicks. Messages raised on the way pass through
 * RecordingPrompts, which notes them before the scripted answer goes back. Window, state and
 * prompt host outlive a single test, so TearDown has to release them.
 */
#include "tests/campuslogin/CampusLoginFixture.h"

#include <QApplication>
#include <QTest>
#include <chrono>
#include <thread>

#include "account/CampusCert.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"

namespace vm::test {

QString RecordingPrompts::MessageBox(const QString& id, int icon, const QString& buttons,
                                     const QString& captionKind) {
  messages << id + "/" + captionKind;
  // Parked at Left -20000 twips, which is -1333 pixels.
  parked << (LeftTwips(&frmVLQLogin::Instance()) <= kParkedLeftTwips + 15);
  // Runs after the message is recorded but before its answer is returned, so a test can act, for
  // example close the window, while the caller still waits on the box.
  if (onMessage) onMessage(id);
  return ScriptedPrompts::MessageBox(id, icon, buttons, captionKind);
}

void RecordingPrompts::ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                                      const QString& captionKind) {
  ScriptedPrompts::ProgressMsgBox(id, icon, buttons, captionKind);
  // Raised only after the base class has handled the box, so a thread that sees a count above zero
  // knows that step is over.
  ++waitBoxes;
}

bool RecordingPrompts::WaitBoxShownSoon() const {
  // Sleeps without running events, so a call from the thread that has to show the box would only
  // use up the limit and answer false.
  for (int waited = 0; waitBoxes == 0; ++waited) {
    if (waited >= kLimitMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void CampusLoginTest::SetUp() {
  ResetAppState();
  Environment& env = App().env;
  env.EditionCode = "VLQ";
  env.BaseFolder = scratch_.path();
  ASSERT_TRUE(EnsurePrivateFolder(DataFolder()));
  env.SetupFilePath = JoinPath(DataFolder(), "setup.set");
  env.ClientKey = kCampusKey;
  // Both limits lie below the 10000 ms of kLimitMs, which leaves PressEnterInLogin time to see a
  // failed look-up finish.
  env.RequestConnectTimeoutMs = 2000;
  env.RequestTotalTimeoutMs = 5000;
  WriteSetup("autoKeyinPw=1\r\n");

  standin::ServerSettings settings;
  settings.clientKey = kCampusKey;
  server_ = std::make_unique<standin::LocalServer>(settings);
  ASSERT_TRUE(server_->Start(0));
  ASSERT_TRUE(server_->AddCampusLogin("student01"));
  // The root can be read only now: port 0 lets the system choose, and the number is known once
  // Start has succeeded.
  env.ACServerRoot = server_->Root();
  SetPromptHost(&prompts_);
}

void CampusLoginTest::TearDown() {
  // The window goes first, while the prompts and the server it may use still exist.
  window().Unload();
  SetPromptHost(nullptr);
  server_->Stop();
  ResetAppState();
}

void CampusLoginTest::Open() {
  // A test may open the window twice, and a successful first session leaves both flags true.
  App().account.CloudLoginOk = false;
  App().wait.CloudLoginDone = false;
  ShowCampusLoginWindow();
  // Keys and focus changes reach only the active window. The headless
  // platform activates a window on its first show only, so a window shown
  // again is made active here.
  if (QApplication::activeWindow() != &window()) QApplication::setActiveWindow(&window());
  ASSERT_EQ(QApplication::activeWindow(), &window());
}

void CampusLoginTest::TypeLogin(const QString& text) { QTest::keyClicks(box("txtLogin"), text); }

void CampusLoginTest::PressEnterInLogin() {
  QTest::keyClick(box("txtLogin"), Qt::Key_Return);
  // The look-up runs once the focus has settled.
  ASSERT_TRUE(WaitUntil([] { return !window().Logic().LoginChangedFlag(); }, kLimitMs));
  LetEventsRun();
}

void CampusLoginTest::LoginWithPassword(const QString& password) {
  QTest::keyClicks(box("txtPassword"), password);
  QTest::keyClick(box("txtPassword"), Qt::Key_Return);
}

void CampusLoginTest::ClickButton(int index) {
  // The index is part of the object name: 0 finds picButtons_0, the Login button, and 1 finds
  // picButtons_1, the exit button.
  auto* button = window().findChild<SkinButton*>(QString("picButtons_%1").arg(index));
  ASSERT_TRUE(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

void CampusLoginTest::WriteCert(const QByteArray& bytes) { WriteFile(certPath(), bytes); }

void CampusLoginTest::WriteSetup(const QByteArray& bytes) {
  WriteFile(App().env.SetupFilePath, bytes);
}

QString CampusLoginTest::certPath() const { return CampusCertPath(); }

bool CampusLoginTest::OnScreen() {
  return window().IsLoaded() && window().isVisible() && LeftTwips(&window()) > -20000;
}

}  // namespace vm::test
