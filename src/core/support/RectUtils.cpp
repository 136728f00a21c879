// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RectUtils.h"

#include <cstdlib>
#include <utility>

namespace vantel {

// Handles rectangles whose corners come in either order: normalizing swaps each axis on its own
// (5, 1, 2, 8 becomes 2, 1, 5, 8), while the extents leave the rectangle unchanged.
void NormalizeRect(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

void NormalizeRect(Rect& rect) { NormalizeRect(rect.Left, rect.Top, rect.Right, rect.Bottom); }

int RectWidth(const Rect& rect) { return std::abs(rect.Right - rect.Left); }

int RectHeight(const Rect& rect) { return std::abs(rect.Bottom - rect.Top); }

}  // namespace vantel
