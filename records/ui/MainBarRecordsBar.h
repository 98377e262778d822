#pragma once
#include "records/RecordsBar.h"

namespace vm {

// The main bar as the record windows use it: its input box and sentence
// check for a re-check, its place for parking.
class MainBarRecordsBar : public RecordsBar {
 public:
  void SetInputText(const QString& text) override;
  void SetInputSelection(int start, int length) override;
  void SetInputSelFontName(const QString& name) override;
  void SetInputSelColor(quint32 rgb) override;
  bool PassStringToEngine() override;
  void Park() override;
  void Unpark() override;

 private:
  double rememberedLeft_ = 0;
  bool parked_ = false;
};

// The bar the record windows talk to: the main bar, unless a test put its
// own (nullptr puts the main bar back).
RecordsBar& RecordWindowsBar();
void SetRecordWindowsBar(RecordsBar* bar);

}  // namespace vm
