#include "essay/ui/EssayTopicsWindows.h"

#include "checking/ui/frmMain.h"
#include "essay/ui/frmEssayCollect.h"
#include "essay/ui/frmEssayInputEdu.h"
#include "essay/ui/frmEssayInputForm.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

frmEssayInputEdu* chooser = nullptr;
frmEssayInputForm* ownTopic = nullptr;
frmEssayCollect* collect = nullptr;

// The essay list's hidden button 分析: the main bar checks the essay's text.
void checkInMainBar(const QString& text) {
  // One check at a time: refused without touching the bar.
  if (App().handoff.CheckBusy) return;
  frmMain& bar = MainBar();
  bar.SetInputText(text);
  LetEventsRun();
  bar.SetInputSelection(0, static_cast<int>(text.size()));
  bar.SetInputSelColor(0xFFCC00);
  bar.PassStringToEngine();
}

}  // namespace

frmEssayInputEdu& EssayInputEduWindow() {
  if (!chooser) {
    chooser = new frmEssayInputEdu;
    TopicChooserSeams seams;
    seams.BrowserGoNavigate = &BrowserGoNavigate;
    seams.ShowEssayCollect = &ShowEssayCollect;
    seams.UnloadEssayCollect = &UnloadEssayCollect;
    seams.ShowOwnTopicDialog = &ShowEssayInputForm;
    chooser->Chooser().SetSeams(seams);
  }
  return *chooser;
}

frmEssayInputForm& EssayInputFormWindow() {
  if (!ownTopic) {
    ownTopic = new frmEssayInputForm;
    ownTopic->SetShowChooser(&ShowEssayInputEdu);
    ownTopic->SetUnloadEssayCollect(&UnloadEssayCollect);
  }
  return *ownTopic;
}

frmEssayCollect& EssayCollectWindow() {
  if (!collect) {
    collect = new frmEssayCollect;
    EssayCollectSeams seams;
    seams.BrowserGoNavigate = &BrowserGoNavigate;
    seams.UnloadEssayInputEdu = &UnloadEssayInputEdu;
    seams.ShowEssayInputEdu = &ShowEssayInputEdu;
    seams.CheckInMainBar = &checkInMainBar;
    collect->List().SetSeams(seams);
  }
  return *collect;
}

void ShowEssayInputEdu() { EssayInputEduWindow().ShowWindow(); }

void UnloadEssayInputEdu() {
  if (chooser) chooser->Unload();
}

void ShowEssayInputForm() { EssayInputFormWindow().ShowWindow(); }

void ShowEssayCollect(const QString& workId, const QString& mode) {
  EssayCollectWindow().ShowEssayCollect(workId, mode);
}

void UnloadEssayCollect() {
  if (collect) collect->Unload();
}

void InstallEssayTopics() {
  frmMain& bar = MainBar();
  MenuWindows windows = bar.InstalledMenuWindows();
  windows.ShowEssayInputEdu = &ShowEssayInputEdu;
  bar.SetMenuWindows(windows);
}

void ReleaseEssayTopicsWindows() {
  delete collect;
  collect = nullptr;
  delete ownTopic;
  ownTopic = nullptr;
  delete chooser;
  chooser = nullptr;
}

}  // namespace vm
