#include "essay/ui/EssayWindows.h"

#include "account/SyncRun.h"
#include "essay/ui/frmEssay.h"
#include "essay/ui/frmEssayCompare.h"
#include "startup/ui/browser/BrowserWindow.h"

namespace vm {

void InstallEssayWindows() {
  frmBrowser().SetEssayReportOpener([](const QString& essayId, bool review) {
    EssayWindow().ShowEssayResultHtml(essayId, review);
  });
  EssayWindow().SetCheckSeams({&BrowserGoNavigate, &SyncProgress});
}

void ReleaseEssayWindows() {
  ReleaseEssayWindow();
  ReleaseEssayCompareWindow();
}

}  // namespace vm
