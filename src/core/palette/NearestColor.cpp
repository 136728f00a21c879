// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/NearestColor.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>

namespace vantel {

namespace {

constexpr std::size_t kColorCells = std::size_t{1} << 24;

}  // namespace

NearestColor::NearestColor(const Palette& palette) : NearestColor(palette, 0) {}

NearestColor::NearestColor(const Palette& palette, int droppedBits) : Dropped_(std::clamp(droppedBits, 0, 4)) {
  if (palette.empty()) throw std::invalid_argument("a nearest-colour search needs a palette");
  EntryCount_ = static_cast<int>(std::min<std::size_t>(palette.size(), kMaxPaletteEntries));
  Entries_.assign(palette.begin(), palette.begin() + EntryCount_);
  for (int i = 0; i < EntryCount_; ++i) {
    const PaletteEntry& e = Entries_[static_cast<std::size_t>(i)];
    ByGreen_[static_cast<std::size_t>(i)] = {e.Green, e.Red, e.Blue, i};
  }
  std::sort(ByGreen_, ByGreen_ + EntryCount_,
            [](const Sorted& a, const Sorted& b) { return a.Green < b.Green || (a.Green == b.Green && a.Index < b.Index); });
  // calloc leaves the pages untouched until a colour is asked for, so a
  // small picture costs only the cells it uses.
  Cells_.reset(static_cast<std::uint16_t*>(std::calloc(kColorCells >> (3 * Dropped_), sizeof(std::uint16_t))));
  if (!Cells_) throw std::bad_alloc();
}

int NearestColor::Search(int red, int green, int blue) const {
  int best = 0;
  std::int32_t bestDistance = std::numeric_limits<std::int32_t>::max();
  const auto consider = [&](const Sorted& e) {
    const std::int32_t dr = e.Red - red;
    const std::int32_t dg = e.Green - green;
    const std::int32_t db = e.Blue - blue;
    const std::int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance || (distance == bestDistance && e.Index < best)) {
      bestDistance = distance;
      best = e.Index;
    }
  };
  // Outward from the colour's green in both directions; an entry whose
  // green alone is as far as the best distance can at most tie, which a
  // lower index still wins, so the walk stops only past that.
  const Sorted* const begin = ByGreen_;
  const Sorted* const end = ByGreen_ + EntryCount_;
  const Sorted* const start =
      std::lower_bound(begin, end, green, [](const Sorted& e, int g) { return e.Green < g; });
  for (const Sorted* e = start; e != end; ++e) {
    const std::int32_t dg = e->Green - green;
    if (dg * dg > bestDistance) break;
    consider(*e);
  }
  for (const Sorted* e = start; e != begin;) {
    --e;
    const std::int32_t dg = e->Green - green;
    if (dg * dg > bestDistance) break;
    consider(*e);
  }
  return best;
}

int NearestColor::Index(int red, int green, int blue) const {
  const int kept = 8 - Dropped_;
  const auto cell = static_cast<std::size_t>(red >> Dropped_) << (2 * kept) |
                    static_cast<std::size_t>(green >> Dropped_) << kept | static_cast<std::size_t>(blue >> Dropped_);
  // Relaxed is enough: every thread that searches a colour stores the same
  // answer, and a cell is never changed once it holds one.
  std::atomic_ref<std::uint16_t> answer(Cells_.get()[cell]);
  const std::uint16_t known = answer.load(std::memory_order_relaxed);
  if (known != 0) return known - 1;
  // A coarse cell's answer is its centre's, whatever colour asks first.
  const int centre = Dropped_ > 0 ? 1 << (Dropped_ - 1) : 0;
  const int round = ~((1 << Dropped_) - 1);
  const int index = Search((red & round) | centre, (green & round) | centre, (blue & round) | centre);
  answer.store(static_cast<std::uint16_t>(index + 1), std::memory_order_relaxed);
  return index;
}

}  // namespace vantel
