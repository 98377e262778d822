#include "essay/ui/EssayWindows.h"

#include "account/SyncRun.h"
#include "essay/EssayWindowHooks.h"
#include "essay/ui/EssayTopicsWindows.h"
#include "essay/ui/frmEssay.h"
#include "essay/ui/frmEssayCompare.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {
namespace {

void showEssayReport(const QString& essayId, bool review) {
  EssayWindow().ShowEssayResultHtml(essayId, review);
}

}  // namespace

void InstallEssayWindows() {
  frmBrowser().SetEssayReportOpener(&showEssayReport);
  frmEssay& window = EssayWindow();
  window.SetCheckSeams({&BrowserGoNavigate, &SyncProgress});
  window.SetNeighbours(
      {&UnloadEssayCollect, &UnloadEssayInputEdu, &ShowEssayInputEdu, &ShowEssayInputForm});
  // The topic chooser, the own-topic dialog and the essay list open and
  // close these windows.
  EssayWindowHooks hooks;
  hooks.UnloadEssayWindow = [] { EssayWindow().Unload(); };
  hooks.UnloadFirstTextView = [] { EssayCompareWindow().Unload(); };
  hooks.ShowEssayWindow = [] { EssayWindow().ShowWindow(); };
  hooks.ShowEssayResultHtml = &showEssayReport;
  SetEssayWindowHooks(hooks);
}

void ReleaseEssayWindows() {
  ReleaseEssayWindow();
  ReleaseEssayCompareWindow();
}

}  // namespace vm
