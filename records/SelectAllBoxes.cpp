#include "records/SelectAllBoxes.h"

namespace vm {

SelectAllBoxes::RowChange SelectAllBoxes::Click(int index) {
  if (index == 1) {
    selectAll_ = false;
    invert_ = true;
    return RowChange::InvertAll;
  }
  if (index != 0) return RowChange::None;
  invert_ = false;
  selectAll_ = !selectAll_;
  return selectAll_ ? RowChange::CheckAll : RowChange::UncheckAll;
}

}  // namespace vm
