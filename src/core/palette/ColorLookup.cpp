// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorLookup.h"

#include <algorithm>
#include <cstdlib>

namespace vantel {

namespace {

constexpr std::int16_t kEmptyCell = -1;
// Larger than any distance of two colours (3 x 255), so the first entry
// always becomes the best so far.
constexpr int kNoDistance = 196'608;

}  // namespace

TFastColorLookup::TFastColorLookup(const Palette& palette) {
  EntryCount_ = static_cast<int>(std::min<std::size_t>(palette.size(), kMaxPaletteEntries));
  std::copy_n(palette.begin(), EntryCount_, Entries_.begin());
  Cells_.fill(kEmptyCell);
  for (int i = 0; i < EntryCount_; ++i) {
    const PaletteEntry& e = Entries_[static_cast<std::size_t>(i)];
    std::int16_t& cell = Cells_[static_cast<std::size_t>(CellOf(e.Red, e.Green, e.Blue))];
    if (cell == kEmptyCell) cell = static_cast<std::int16_t>(i);
  }
}

int TFastColorLookup::NearestIndex(int red, int green, int blue) {
  std::int16_t& cell = Cells_[static_cast<std::size_t>(CellOf(red, green, blue))];
  if (cell != kEmptyCell) return cell;
  int best = -1;
  int bestDistance = kNoDistance;
  for (int i = 0; i < EntryCount_; ++i) {
    const PaletteEntry& e = Entries_[static_cast<std::size_t>(i)];
    const int distance = std::abs(e.Red - red) + std::abs(e.Green - green) + std::abs(e.Blue - blue);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  if (best >= 0) cell = static_cast<std::int16_t>(best);
  return best;
}

}  // namespace vantel
