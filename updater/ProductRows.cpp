/*
 * Finds a product by exact prefix in a table built on the first call; the rows are static, so the
 * returned pointer stays valid afterwards.
 */
#include "updater/ProductRows.h"

#include <array>

namespace vm {

const ProductRow* FindProductRow(const QString& prefix) {
  static const std::array<ProductRow, 2> rows = {{
      {QStringLiteral("lxm"), QStringLiteral("引擎"), QString()},
      {QStringLiteral("vlm"), QStringLiteral("Velmora "), QStringLiteral(VELMORA_PRODUCT_CODE)},
  }};
  for (const ProductRow& row : rows)
    if (row.prefix == prefix) return &row;
  return nullptr;
}

}  // namespace vm
