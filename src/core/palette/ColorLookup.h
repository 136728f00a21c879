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
  int NearestIndex(int red, int green, int blue) {
    std::int16_t& cell = Cells_[static_cast<std::size_t>(CellOf(red, green, blue))];
    if (cell != kEmptyCell) return cell;
    const int nearest = NearestEntry(red, green, blue);
    if (nearest >= 0) cell = static_cast<std::int16_t>(nearest);
    return nearest;
  }

  const PaletteEntry& Entry(int index) const { return Entries_[static_cast<std::size_t>(index)]; }
  int EntryCount() const { return EntryCount_; }

  static int CellOf(int red, int green, int blue) { return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3); }

 private:
  static constexpr std::int16_t kEmptyCell = -1;
  // The entries are searched this many at a time.
  static constexpr int kLanes = 8;

  // The nearest entry by the rule above, searched among all of them.
  int NearestEntry(int red, int green, int blue) const;

  std::array<PaletteEntry, kMaxPaletteEntries> Entries_{};
  int EntryCount_ = 0;
  // The entries' channels, one array each, for the search; the places after
  // the last entry up to a multiple of kLanes hold a colour farther from
  // every colour than any entry can be.
  alignas(16) std::array<std::int16_t, kMaxPaletteEntries> Reds_{};
  alignas(16) std::array<std::int16_t, kMaxPaletteEntries> Greens_{};
  alignas(16) std::array<std::int16_t, kMaxPaletteEntries> Blues_{};
  std::array<std::int16_t, kCellCount> Cells_{};
};

}  // namespace vantel
