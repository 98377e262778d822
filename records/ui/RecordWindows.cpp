/*
 * Keeps one instance of each record window behind a static pointer, built by the first accessor
 * call and freed by ReleaseRecordWindows. The menu lambdas go through the same accessors, so
 * installing them builds no record window.
 */
#include "records/ui/RecordWindows.h"

#include "checking/ui/frmMain.h"
#include "records/ui/frmBindSelect.h"
#include "records/ui/frmDiary.h"
#include "records/ui/frmSentences.h"

namespace vm {
namespace {

template <typename Window>
Window*& windowPointer() {
  static Window* window = nullptr;
  return window;
}

template <typename Window>
Window& window() {
  Window*& pointer = windowPointer<Window>();
  if (!pointer) pointer = new Window;
  return *pointer;
}

template <typename Window>
void release() {
  Window*& pointer = windowPointer<Window>();
  delete pointer;
  // Null again, so that a later accessor call builds a new window instead of returning a deleted
  // one.
  pointer = nullptr;
}

}  // namespace

frmSentences& SentencesWindow() { return window<frmSentences>(); }
frmBindSelect& BindSelectWindow() { return window<frmBindSelect>(); }
frmDiary& DiaryWindow() { return window<frmDiary>(); }

void InstallRecordWindows() {
  // Starts from the installed set and replaces four entries, so the others keep their values when
  // it is written back.
  MenuWindows windows = MainBar().InstalledMenuWindows();
  windows.ShowDaySentences = [](const QString& mode, const QString& dates) {
    SentencesWindow().ShowDaySentences(mode, dates);
  };
  windows.ShowSentences = [] { SentencesWindow().ShowWindow(); };
  windows.UnloadDiary = [] { DiaryWindow().Unload(); };
  windows.ShowDiary = [] { DiaryWindow().ShowWindow(); };
  MainBar().SetMenuWindows(windows);
}

void ReleaseRecordWindows() {
  release<frmDiary>();
  release<frmSentences>();
  release<frmBindSelect>();
}

}  // namespace vm
