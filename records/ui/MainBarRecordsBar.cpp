/*
 * Passes the record windows' calls on to the main bar and remembers where the bar stood while it
 * is parked. RecordWindowsBar hands out this one shared object unless another bar has been set.
 */
#include "records/ui/MainBarRecordsBar.h"

#include "checking/ui/InputBox.h"
#include "checking/ui/frmMain.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

// Returns a reference to the pointer so that the setter can assign through it; null means the main
// bar.
RecordsBar*& installedBar() {
  static RecordsBar* bar = nullptr;
  return bar;
}

}  // namespace

void MainBarRecordsBar::SetInputText(const QString& text) { MainBar().txtInput()->SetText(text); }

void MainBarRecordsBar::SetInputSelection(int start, int length) {
  MainBar().txtInput()->SetSelection(start, length);
}

void MainBarRecordsBar::SetInputSelFontName(const QString& name) {
  MainBar().txtInput()->SetSelFontName(name);
}

void MainBarRecordsBar::SetInputSelColor(quint32 rgb) { MainBar().txtInput()->SetSelColor(rgb); }

bool MainBarRecordsBar::PassStringToEngine() { return MainBar().PassStringToEngine(); }

void MainBarRecordsBar::Park() {
  // A second park (nested work) keeps the first place to go back to.
  if (parked_) return;
  rememberedLeft_ = ParkWindow(&MainBar());
  parked_ = true;
}

void MainBarRecordsBar::Unpark() {
  // Parks are not counted: after two calls to Park a single Unpark restores the bar, and a further
  // one does nothing.
  if (!parked_) return;
  UnparkWindow(&MainBar(), rememberedLeft_);
  parked_ = false;
}

RecordsBar& RecordWindowsBar() {
  // Static, so the parked place lasts between calls.
  static MainBarRecordsBar mainBar;
  RecordsBar* bar = installedBar();
  return bar ? *bar : mainBar;
}

// Only the pointer is kept; the caller owns `bar` and must keep it alive until it is replaced.
void SetRecordWindowsBar(RecordsBar* bar) { installedBar() = bar; }

}  // namespace vm
