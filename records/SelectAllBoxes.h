#pragma once

namespace vm {

// The two boxes under a check-box list: 0 "全選" (select all) and 1 "反選"
// (invert). Each shows a checked or unchecked picture; a click on either
// changes the pictures and says what happens to the rows' check boxes.
class SelectAllBoxes {
 public:
  enum class RowChange {
    None,
    CheckAll,
    UncheckAll,
    InvertAll,
  };

  // picSelectAll_Click: index 0 toggles select all (and clears invert),
  // index 1 marks invert (and clears select all); any other index nothing.
  RowChange Click(int index);

  // Whether box `index` shows its checked picture.
  bool Checked(int index) const { return index == 0 ? selectAll_ : index == 1 && invert_; }
  // Both boxes unchecked, as a freshly loaded window has them.
  void Reset() { selectAll_ = invert_ = false; }

 private:
  bool selectAll_ = false;
  bool invert_ = false;
};

}  // namespace vm
