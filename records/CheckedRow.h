#pragma once
#include <QString>

namespace vm {

// A ticked check box of a list page: its row number n (the box is "chk" n)
// and its value (a sentence's sid, or a day in the record-date form).
struct CheckedRow {
  int n = 0;
  QString value;
};

}  // namespace vm
