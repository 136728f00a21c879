// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Bitmap.h"

namespace vantel::bench {

// Smooth shading with edges and a little sensor-like noise, so that the
// octree sees tens of thousands of colours and the LZW strings stay short.
Bitmap PhotoLike(int width, int height);

// A diagonal sawtooth of every byte value: cheap to make at any size, and
// different in every row and column.
Bitmap Ramp(int width, int height);

// One colour everywhere.
Bitmap Flat(int width, int height);

}  // namespace vantel::bench
