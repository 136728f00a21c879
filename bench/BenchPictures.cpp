// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchPictures.h"

#include <algorithm>
#include <cmath>

namespace vantel::bench {

// Makes 24-bit test pictures by formula alone, with no input but the size, so two runs at one size
// get the same pixels. Three bytes a pixel are written row by row through Row(y), in blue, green,
// red order where colour matters.
Bitmap Ramp(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) row[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(y) * 3);
  }
  return bitmap;
}

Bitmap PhotoLike(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      noise = noise * 1664525u + 1013904223u;
      // The top three bits give 0 to 7, so the grain runs from -4 to 3.
      const int grain = static_cast<int>(noise >> 29) - 4;
      const double sky = 0.5 + 0.5 * std::sin(x * 0.004 + y * 0.002);
      // The skyline is a wave: at height 720 it swings 80 rows either side of row 400.
      const double hills = y > height * 5 / 9 + 80 * std::sin(x * 0.01) ? 1.0 : 0.0;
      const int r = static_cast<int>(60 + 150 * sky * (1 - hills) + 90 * hills * std::cos(y * 0.02)) + grain;
      const int g = static_cast<int>(120 + 100 * sky * (1 - hills) + 110 * hills) + grain;
      const int b = static_cast<int>(200 * sky * (1 - hills) + 40 * hills + 30 * std::sin(x * 0.05)) + grain;
      // Clamped before the cast, as a dark sky can take blue down to -34, which would wrap to 222.
      p[0] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    }
  }
  return bitmap;
}

Bitmap Flat(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = 0xA5;
      p[1] = 0x6E;
      p[2] = 0x3A;
    }
  }
  return bitmap;
}

}  // namespace vantel::bench
