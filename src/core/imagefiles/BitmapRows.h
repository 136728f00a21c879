// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "support/Bitmap.h"

namespace vantel {

// Writes row y of the bitmap as 3 × width bytes of blue, green, red,
// looking palette pixels up in the colour table (an index past its end
// gives black).
void CopyRowAsBgr(const Bitmap& bitmap, int y, std::uint8_t* out);

}  // namespace vantel
