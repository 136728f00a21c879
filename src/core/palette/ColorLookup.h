// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "palette/Palette.h"

namespace vantel {

// Nearest-colour lookup over a palette, cached per colour cut to 5 bits a
// channel. Every colour of one cell maps to the same index: the first
// palette entry inside the cell if there is one, otherwise the entry nearest
// to the first colour of that cell that was looked up.
class TFastColorLookup {
 public:
  static constexpr int kCellCount = 32 * 32 * 32;

  // Copies the first 256 entries of the palette.
  explicit TFastColorLookup(const Palette& palette);

  // Channels 0 to 255. Returns the index of the chosen entry, or -1 when the
  // palette is empty. The nearest entry is the one with the smallest
  // |dr| + |dg| + |db|, the lowest index among equals.
  int NearestIndex(int red, int green, int blue);

  const PaletteEntry& Entry(int index) const { return Entries_[static_cast<std::size_t>(index)]; }
  int EntryCount() const { return EntryCount_; }

  static int CellOf(int red, int green, int blue) { return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3); }

 private:
  std::array<PaletteEntry, kMaxPaletteEntries> Entries_{};
  int EntryCount_ = 0;
  std::array<std::int16_t, kCellCount> Cells_{};
};

}  // namespace vantel
