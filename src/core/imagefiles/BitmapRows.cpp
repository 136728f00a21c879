// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/BitmapRows.h"

#include <cstring>

namespace vantel {

// Copies a 24-bit row whole, RowBytes() long, and converts other formats pixel by pixel through
// PixelColor; out must have room for either.
void CopyRowAsBgr(const Bitmap& bitmap, int y, std::uint8_t* out) {
  if (bitmap.Format() == PixelFormat::Bits24) {
    std::memcpy(out, bitmap.Row(y), bitmap.RowBytes());
    return;
  }
  for (int x = 0; x < bitmap.Width(); ++x) {
    const Color colour = PixelColor(bitmap, x, y);
    *out++ = ColorBlue(colour);
    *out++ = ColorGreen(colour);
    *out++ = ColorRed(colour);
  }
}

}  // namespace vantel
