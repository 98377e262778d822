/*
 * Puts the real main bar and the program's end under the control of the tests, and lets them read
 * the suggestion pop-up's pages by script. SetUp installs a handler that only counts program ends;
 * TearDown unloads the windows before it takes that handler away and hands over to CheckingTest.
 */
#include "tests/mainbar/MainBarFixture.h"

#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "platform/WaitUntil.h"
#include "startup/ProgramEnd.h"
#include "startup/ui/SplashWindow.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/support/AtTheEnd.h"

namespace vm::test {
namespace {

// The pages of the browser windows go before the application object ends,
// as when the program quits.
const bool kReleaseWindows = AtTheEnd([] {
  ReleaseSuggestWindow();
  ReleaseBrowserWindow();
});

}  // namespace

void MainBarTest::SetUp() {
  CheckingTest::SetUp();
  SetProgramEndHandler([this] { ++programEnds_; });
  Bar().Unload();
}

void MainBarTest::TearDown() {
  Bar().Unload();
  Bar().setEnabled(true);
  SplashWindow::Instance().Unload();
  SuggestWindow().Unload();
  frmBrowser().Unload();
  SetProgramEndHandler({});
  CheckingTest::TearDown();
}

frmMain& MainBarTest::Bar() { return MainBar(); }

QString MainBarTest::SuggestScript(int tab, const QString& script) {
  const std::optional<QVariant> answer = SuggestWindow().webMain(tab)->RunScriptAndWait(script);
  // Without an answer the text is "<no answer>", which SuggestRadios turns into 0.
  return answer ? answer->toString() : QStringLiteral("<no answer>");
}

int MainBarTest::SuggestRadios(int tab) {
  return SuggestScript(tab, "document.querySelectorAll(\"input[type='radio']\").length").toInt();
}

void MainBarTest::LoadBar() {
  Bar().Load();
  // A timeout here ends LoadBar only; the calling test runs on.
  ASSERT_TRUE(WaitUntil([] { return !Bar().FadeTimerRunning(); }, kLimitMs));
}

}  // namespace vm::test
