// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/EvenFrame.h"

#include <cstring>

namespace vantel {

// Pads row by row; the target must be at least as large as the frame, which needs at least one
// pixel.
void CopyPadded(const Bitmap& frame, Bitmap& target) {
  const std::size_t used = frame.RowBytes();
  const std::size_t full = target.RowBytes();
  for (int y = 0; y < target.Height(); ++y) {
    const std::uint8_t* source = frame.Row(y < frame.Height() ? y : frame.Height() - 1);
    std::uint8_t* row = target.Row(y);
    std::memcpy(row, source, used);
    // A 5-pixel row in a 6-pixel target copies bytes 12 to 14 to 15.
    for (std::size_t x = used; x + 3 <= full; x += 3) std::memcpy(row + x, source + used - 3, 3);
  }
}

}  // namespace vantel
