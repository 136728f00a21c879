// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Bitmap.h"

namespace vantel {

// n rounded up to the next even number.
constexpr int RoundUpToEven(int n) { return n + (n & 1); }

// Copies the 24-bit frame into the top-left corner of the larger 24-bit
// target and fills the rest by repeating the frame's last column and last
// row, so that a codec that stores only even sizes shows no seam.
void CopyPadded(const Bitmap& frame, Bitmap& target);

}  // namespace vantel
