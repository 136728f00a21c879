// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vantel {

// A colour as one 32-bit value: red in the low byte, then green, then blue.
// The high byte is always 0 for the plain RGB colours the core works with.
using Color = std::uint32_t;

constexpr Color MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) |
         (static_cast<Color>(blue) << 16);
}
constexpr std::uint8_t ColorRed(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t ColorGreen(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t ColorBlue(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

// One channel of a pixel blended over white by its alpha (0 transparent to
// 255 opaque), rounded to the nearest: what shows through the transparent
// parts of a picture is white, not whatever colour the file kept under them.
constexpr std::uint8_t OverWhite(unsigned channel, unsigned alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

}  // namespace vantel
