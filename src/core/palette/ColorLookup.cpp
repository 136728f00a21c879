// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorLookup.h"

#include <algorithm>
#include <cstring>

namespace vantel {

namespace {

// Eight 16-bit lanes: one SSE2 register on plain x86-64 (wider vectors
// would change how they are passed without AVX, which GCC warns of).
// Distances are at most 3 x 255 for an entry, 3 x kFarChannel for a filler,
// so 16 bits hold them.
using Lanes = std::int16_t __attribute__((vector_size(16)));
constexpr int kLaneCount = static_cast<int>(sizeof(Lanes) / sizeof(std::int16_t));

// The channel value of the fillers after the last entry: farther from any
// colour than 255 is.
constexpr std::int16_t kFarChannel = 8000;

Lanes Load(const std::int16_t* values) {
  Lanes lanes;
  std::memcpy(&lanes, values, sizeof lanes);
  return lanes;
}

Lanes Splat(int value) {
  Lanes lanes;
  for (int i = 0; i < kLaneCount; ++i) lanes[i] = static_cast<std::int16_t>(value);
  return lanes;
}

Lanes Abs(Lanes v) {
  const Lanes sign = v >> 15;
  return (v ^ sign) - sign;
}

}  // namespace

TFastColorLookup::TFastColorLookup(const Palette& palette) {
  static_assert(kLanes == kLaneCount && kMaxPaletteEntries % kLanes == 0);
  EntryCount_ = static_cast<int>(std::min<std::size_t>(palette.size(), kMaxPaletteEntries));
  std::copy_n(palette.begin(), EntryCount_, Entries_.begin());
  Reds_.fill(kFarChannel);
  Greens_.fill(kFarChannel);
  Blues_.fill(kFarChannel);
  Cells_.fill(kEmptyCell);
  for (int i = 0; i < EntryCount_; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const PaletteEntry& e = Entries_[at];
    Reds_[at] = e.Red;
    Greens_[at] = e.Green;
    Blues_[at] = e.Blue;
    std::int16_t& cell = Cells_[static_cast<std::size_t>(CellOf(e.Red, e.Green, e.Blue))];
    if (cell == kEmptyCell) cell = static_cast<std::int16_t>(i);
  }
}

// Each lane keeps the nearest of the entries it saw, the first among
// equals, as it sees them in index order; the lanes' winners then compete
// by distance and index.
int TFastColorLookup::NearestEntry(int red, int green, int blue) const {
  if (EntryCount_ == 0) return -1;
  const Lanes r = Splat(red);
  const Lanes g = Splat(green);
  const Lanes b = Splat(blue);
  Lanes bestDistance = Splat(0x7FFF);
  Lanes bestIndex = Splat(0);
  Lanes index;
  for (int i = 0; i < kLaneCount; ++i) index[i] = static_cast<std::int16_t>(i);
  const Lanes step = Splat(kLaneCount);
  for (int first = 0; first < EntryCount_; first += kLaneCount) {
    const auto at = static_cast<std::size_t>(first);
    const Lanes distance =
        Abs(Load(&Reds_[at]) - r) + Abs(Load(&Greens_[at]) - g) + Abs(Load(&Blues_[at]) - b);
    const Lanes nearer = distance < bestDistance;
    bestDistance = (distance & nearer) | (bestDistance & ~nearer);
    bestIndex = (index & nearer) | (bestIndex & ~nearer);
    index += step;
  }
  int best = bestIndex[0];
  int distance = bestDistance[0];
  for (int lane = 1; lane < kLaneCount; ++lane) {
    if (bestDistance[lane] < distance || (bestDistance[lane] == distance && bestIndex[lane] < best)) {
      distance = bestDistance[lane];
      best = bestIndex[lane];
    }
  }
  return best;
}

}  // namespace vantel
