#pragma once
#include <QStringList>
#include <functional>

#include "records/RecordsBar.h"
#include "startup/AppState.h"

namespace vm::test {

// A main bar that records what the record windows do to it. Its check runs
// `check` (when set) and notes whether RecheckNoSave held during the call.
class FakeRecordsBar : public RecordsBar {
 public:
  void SetInputText(const QString& text) override { this->text = text; }
  void SetInputSelection(int start, int length) override {
    selStart = start;
    selLength = length;
  }
  void SetInputSelFontName(const QString& name) override { fontName = name; }
  void SetInputSelColor(quint32 rgb) override { colour = rgb; }
  bool PassStringToEngine() override {
    checkedTexts << text;
    noSaveDuringCheck = App().handoff.RecheckNoSave;
    if (check) check(text);
    return true;
  }
  void Park() override {
    ++parks;
    parked = true;
  }
  void Unpark() override { parked = false; }

  QString text;
  int selStart = -1;
  int selLength = -1;
  QString fontName;
  quint32 colour = 0;
  QStringList checkedTexts;
  bool noSaveDuringCheck = false;
  std::function<void(const QString&)> check;
  int parks = 0;
  bool parked = false;
};

}  // namespace vm::test
