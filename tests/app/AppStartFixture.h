#pragma once
#include <QStringList>
#include <optional>

#include "checking/ui/frmMain.h"
#include "platform/WaitUntil.h"
#include "standins/server/LocalServer.h"
#include "startup/ProgramEnd.h"
#include "startup/StartupSequence.h"
#include "startup/VersionText.h"
#include "startup/ui/AppWiring.h"
#include "startup/ui/DebugWindow.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/MessageWindow.h"
#include "startup/ui/SplashWindow.h"
#include "tests/startup/StartupFixture.h"

namespace vm::test {

inline constexpr int kLimitMs = 30000;
inline const QString kUpdateHost = QStringLiteral("updates.example/vlm");

// The program's start-up with its real windows, offscreen: debug.ini of a
// test program folder names a local server the test starts; the message
// boxes answer themselves with the scripted answers; the updater's start is
// recorded instead of run.
class AppStartTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    MessageWindow::ClearNextAnswers();
    InstallWindowServices();
    QObject::connect(&MessageWindow::Instance(), &MessageWindow::MessageBoxShown,
                     &MessageWindow::Instance(), [this](const QString& id) { shown_ << id; });
    ASSERT_TRUE(server_.Start(0));
    server_.SetVersion("vlm", ProgramVersionText());
    server_.SetVersion("big", ProgramVersionText());
    WriteDebugIni({"VLM_ServerUrlRoot=" + server_.Root(), "VLM_UpdaterUrlRoot=" + kUpdateHost,
                   "DebugWindow=true"});
    InstallUpdater("2.0.0.1");
  }
  void TearDown() override {
    QObject::disconnect(&MessageWindow::Instance(), &MessageWindow::MessageBoxShown, nullptr,
                        nullptr);
    MessageWindow::ClearNextAnswers();
    SplashWindow::Instance().Unload();
    if (App().windows.MainOpen) MainBar().Unload();
    // A quit leaves the bar disabled; the next test starts as a new program.
    MainBar().setEnabled(true);
    DebugWindow::Instance().hide();
    SetProgramEndHandler({});
    server_.Stop();
    StartupFixture::TearDown();
  }

  StartupOutcome Start() {
    StartupSeams seams = WindowStartupSeams();
    seams.startProgram = [this](const QString& program, const QStringList& arguments) {
      started_ << (QStringList{program} + arguments);
      return std::optional<qint64>(4242);
    };
    return startup_.emplace(seams).Run({});
  }

  standin::LocalServer server_;
  std::optional<StartupSequence> startup_;  // holds the instance lock
  QStringList shown_;
  QList<QStringList> started_;
};

// The main bar as the learner can use it: shown on the screen, not parked,
// and enabled.
inline bool MainBarUsable() {
  return App().windows.MainOpen && MainBar().isVisible() && MainBar().x() > -1000 &&
         MainBar().isEnabled();
}

inline QStringList PagesAsked(const standin::LocalServer& server) {
  QStringList pages;
  for (const standin::FormRequest& request : server.Received()) pages << request.page;
  return pages;
}

}  // namespace vm::test
