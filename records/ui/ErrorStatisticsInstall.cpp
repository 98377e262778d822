/*
 * Copies the main bar's installed menu commands, replaces the three for error statistics and
 * stores the set back, so the other commands survive. The window is fetched when a command runs,
 * not here.
 */
#include "records/ui/ErrorStatisticsInstall.h"

#include "checking/ui/frmMain.h"
#include "records/ui/frmErrList.h"

namespace vm {

void InstallErrorStatistics() {
  MenuWindows windows = MainBar().InstalledMenuWindows();
  windows.UnloadErrList = [] { ErrListWindow().Unload(); };
  windows.GetHtmlListAllErrType = [] { ErrListWindow().GetHtmlListAllErrType(); };
  windows.ShowErrList = [] { ErrListWindow().ShowWindow(); };
  MainBar().SetMenuWindows(windows);
}

}  // namespace vm
