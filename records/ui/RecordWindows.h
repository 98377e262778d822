#pragma once

namespace vm {

class frmBindSelect;
class frmDiary;
class frmSentences;

// The record windows, each made on first use and living until
// ReleaseRecordWindows.
frmSentences& SentencesWindow();
frmBindSelect& BindSelectWindow();
frmDiary& DiaryWindow();

// Installs the record windows into the main bar's menu: item 0 lists every
// day's sentences and shows the sentence list, item 1 shows the daily record
// afresh (an open one is unloaded first).
void InstallRecordWindows();

// Deletes the windows (their pages go before the browser profile does): when
// the program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseRecordWindows();

}  // namespace vm
