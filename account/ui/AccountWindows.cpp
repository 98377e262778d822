#include "account/ui/AccountWindows.h"

#include "account/ui/frmFeedback.h"
#include "account/ui/frmPublisher.h"
#include "account/ui/frmSetup.h"
#include "checking/ui/frmMain.h"

namespace vm {

void InstallAccountWindows() {
  MenuWindows windows = MainBar().InstalledMenuWindows();
  windows.UnloadSetup = [] { SetupWindow().UnloadSetup(); };
  windows.ShowSetup = [] { SetupWindow().ShowSetup(); };
  windows.ShowFeedback = [] { FeedbackWindow().ShowFeedback(); };
  MainBar().SetMenuWindows(windows);
}

void ShowPublisherNews(const QString& newsAddress) { PublisherWindow().ShowNews(newsAddress); }

void ReleaseAccountWindows() {
  ReleaseFeedbackWindow();
  ReleasePublisherWindow();
}

}  // namespace vm
