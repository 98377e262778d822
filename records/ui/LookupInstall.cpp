/*
 * Adds the look-up window to the main bar's menu without losing the commands already there, then
 * registers it as the target of both look-up hooks. The hooks get its address at once; the menu
 * command asks for the window when used.
 */
#include "records/ui/LookupInstall.h"

#include "checking/bar/CollocationLookup.h"
#include "checking/ui/frmMain.h"
#include "records/ui/frmCollocation.h"
#include "startup/skin/WordBankQuery.h"

namespace vm {

void InstallLookupWindow() {
  MenuWindows windows = MainBar().InstalledMenuWindows();
  windows.ShowCollocation = [] { CollocationWindow().ShowWindow(); };
  MainBar().SetMenuWindows(windows);
  SetCollocationLookup(&CollocationWindow());
  SetWordBankLookup(&CollocationWindow());
}

}  // namespace vm
