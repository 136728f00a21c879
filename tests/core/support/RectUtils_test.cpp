// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RectUtils.h"

#include <gtest/gtest.h>

namespace vantel {
namespace {

// Each axis is ordered on its own, and sizes are measured on the unordered input: {3, -4, -2, 6}
// swaps only left and right, and its width is |-2 - 3| = 5 before any normalizing.
TEST(RectUtils, NormalizeOrdersCornersAndExtentsAreAbsolute) {
  struct Case {
    Rect Input;
    Rect Normalized;
    int Width, Height;
  };
  const Case cases[] = {
      {{0, 0, 10, 5}, {0, 0, 10, 5}, 10, 5},
      {{10, 5, 0, 0}, {0, 0, 10, 5}, 10, 5},
      {{3, -4, -2, 6}, {-2, -4, 3, 6}, 5, 10},
      {{7, 7, 7, 7}, {7, 7, 7, 7}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectWidth(c.Input), c.Width);
    EXPECT_EQ(RectHeight(c.Input), c.Height);
    Rect r = c.Input;
    NormalizeRect(r);
    EXPECT_EQ(r, c.Normalized);
  }
}

}  // namespace
}  // namespace vantel
