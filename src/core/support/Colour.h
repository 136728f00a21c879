// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vantel {

// A colour as one 32-bit value: red in the low byte, then green, then blue.
// The high byte is always 0 for the plain RGB colours the core works with.
using Colour = std::uint32_t;

constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}
constexpr std::uint8_t ColourRed(Colour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t ColourGreen(Colour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t ColourBlue(Colour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

}  // namespace vantel
