#pragma once
#include <QString>

namespace vm {

// One product the updater can update, found by the first three characters of
// the mode word (compared with case).
struct ProductRow {
  QString prefix;
  // Shown in the window caption and in the status and box texts; it may end
  // with a blank, which then separates it from the following word.
  QString displayName;
  // The product code of the product's installation (a setting of the build).
  QString msiCode;
};

// The row of the prefix, or nullptr when no row has it.
const ProductRow* FindProductRow(const QString& prefix);

}  // namespace vm
