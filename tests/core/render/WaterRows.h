// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture whose rows say which row they are, so that a frame of its water
// tells which picture row each of its rows shows.

#include <cstdint>
#include <vector>

#include "support/Bitmap.h"
#include "support/Settings.h"

namespace vantel::test {

inline constexpr std::uint8_t kRowMark = 0x5A;
inline constexpr std::uint8_t kBackgroundMark = 0xEE;
inline constexpr int kBackground = -1;

// Row i of the picture is blue = i's low byte, green = its high byte, red =
// kRowMark, so a frame row tells which picture row it shows. The top-left
// pixel alone differs: it is the background colour, and rows are read at
// column 1, where a background row is the only one marked kBackgroundMark.
inline Bitmap NumberedRows(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(y & 0xFF);
      p[1] = static_cast<std::uint8_t>(y >> 8);
      p[2] = kRowMark;
    }
  }
  bitmap.Row(0)[2] = kBackgroundMark;
  return bitmap;
}

inline std::vector<int> DecodedRows(const Bitmap& frame) {
  std::vector<int> rows;
  for (int y = 0; y < frame.Height(); ++y) {
    const std::uint8_t* p = frame.Row(y) + 3;
    rows.push_back(p[2] == kBackgroundMark ? kBackground : p[0] | (p[1] << 8));
  }
  return rows;
}

// The picture row that water row r shows for shift d: the renderer's rule
// on the water's own rows, above the line the row itself, past its last row
// the background.
inline int ExpectedRow(WaterKind kind, int pictureHeight, int line, int r, int d) {
  const int sourceHeight = kind == WaterKind::Mirror ? line : pictureHeight - line;
  int s = r + d;
  if (s < 0) s = r;
  if (s >= sourceHeight) return kBackground;
  return kind == WaterKind::Mirror ? line - 1 - s : line + s;
}

}  // namespace vantel::test
