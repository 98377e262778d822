/*
 * Turns a click on a menu picture into calls of the installed window functions, or into a change
 * of the input box or the shared hand-off state. Commands that reopen a window unload it first,
 * guided by the open flags in App().windows. The essay, feedback and quit commands have conditions
 * of their own and may end without opening or closing anything.
 */
#include "checking/bar/MainBarMenu.h"

#include "checking/MainBarView.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"

namespace vm {
namespace {

// Calling an empty std::function throws, so the window steps without arguments go through this
// test.
void run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

MainBarMenu::MainBarMenu(MainBarView& view,
                         std::function<void(const QString& url, int tab)> browserGoNavigate,
                         std::function<void()> closeApp)
    : view_(view),
      browserGoNavigate_(std::move(browserGoNavigate)),
      closeApp_(std::move(closeApp)) {}

void MainBarMenu::imgMenu_Click(int index) {
  WindowState& windows = App().windows;
  switch (index) {
    case 0:
      // An open list is filled again and brought up, not reloaded.
      if (windows_.ShowDaySentences) windows_.ShowDaySentences("OKONLY", "");
      run(windows_.ShowSentences);
      break;
    case 1:
      // A second click always gives freshly counted days.
      if (windows.DiaryOpen) {
        run(windows_.UnloadDiary);
        // Cleared here, so the flag is down before the window is shown again even when no unload
        // function is installed.
        windows.DiaryOpen = false;
      }
      run(windows_.ShowDiary);
      break;
    case 2:
      run(windows_.ShowCollocation);
      break;
    case 3:
      if (windows.ErrListOpen) {
        run(windows_.UnloadErrList);
        windows.ErrListOpen = false;
      }
      // The page is built after the old window is gone and before the new one is shown, so the
      // window opens on current figures.
      run(windows_.GetHtmlListAllErrType);
      run(windows_.ShowErrList);
      break;
    case 4:
      OpenEssayPractice();
      break;
    case 5:
      OpenFeedback();
      break;
    case 6:
      // No flag is cleared here, unlike for the diary and the error list, because the settings
      // window's own unload does it.
      if (windows.SetupOpen) run(windows_.UnloadSetup);
      run(windows_.ShowSetup);
      break;
    case 7:
      if (browserGoNavigate_)
        browserGoNavigate_(App().env.WebSiteRoot + "_htmls/VLM_manual.htm", 1);
      break;
    case 8:
      AskAndQuit();
      break;
    case 9:
      view_.SetInputText(QString());
      view_.FocusInput();
      break;
    case 10:
      // The essay check waiting for a correction sees the word and breaks off.
      App().handoff.EngineResult = QStringLiteral("#EDIT_BREAK#");
      break;
    default:
      break;
  }
}

void MainBarMenu::OpenEssayPractice() {
  EngineHandoff& handoff = App().handoff;
  // The question is asked only while a fresh essay result exists. Cancelling returns before
  // SelfTopicMode is touched, so the earlier mode stays in force.
  if (handoff.EssayResultFresh &&
      Prompts().MessageBox("14006", 2, "OK_CANCEL", "2") == QLatin1String("CANCEL")) {
    return;
  }
  const QString& edition = App().env.EditionCode;
  if (edition == QLatin1String("VLM")) {
    handoff.SelfTopicMode = true;
  } else if (edition == QLatin1String("VLQ")) {
    handoff.SelfTopicMode = false;
  } else {
    // Any other edition code opens no chooser and leaves SelfTopicMode as it was.
    return;
  }
  run(windows_.ShowEssayInputEdu);
}

void MainBarMenu::OpenFeedback() {
  const QString sentence = ReadWriteSetFile(App().env.EngineSettingsFile, "R", "sentence");
  // A stored "0" counts as no sentence, just like an empty entry; the learner then gets a message
  // instead of the form.
  if (!sentence.isEmpty() && sentence != QLatin1String("0")) {
    run(windows_.ShowFeedback);
  } else {
    Prompts().MessageBox("7", 0, "OK", "0");
  }
}

void MainBarMenu::AskAndQuit() {
  // The question comes first in the condition, so it is shown even when no close procedure is
  // installed; OK then has no effect.
  if (Prompts().MessageBox("40", 2, "OK_CANCEL", "2") == QLatin1String("OK") && closeApp_)
    closeApp_();
}

}  // namespace vm
