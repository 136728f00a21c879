// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "palette/Palette.h"
#include "support/Bitmap.h"

namespace vantel::test {

// The octree palette made the plain way, one pixel after another in reading
// order with the merges after each pixel, on a tree of its own: the oracle
// that BuildOctreePalette, however it gets there, must agree with.
Palette PixelOrderOctreePalette(const Bitmap& image, int colorCount, int depth);

}  // namespace vantel::test
