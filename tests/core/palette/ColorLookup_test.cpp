// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorLookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace vantel {
namespace {

// A palette entry holds blue first, then green and red; the tests can name colours in the usual
// order.
PaletteEntry Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return {blue, green, red, 0}; }

TEST(TFastColorLookup, EqualDistancesGoToTheLowerIndex) {
  TFastColorLookup lookup({Rgb(200, 200, 200), Rgb(10, 0, 0), Rgb(0, 10, 0)});
  // Both dark entries are 10 away, and neither shares the query's cell, so the tie alone decides.
  EXPECT_EQ(lookup.NearestIndex(5, 5, 0), 1);
}

TEST(TFastColorLookup, TheFirstEntryInsideACellWinsOverANearerOne) {
  // Black and (7, 7, 6) share the cell of all colours below 8; black came first.
  TFastColorLookup lookup({Rgb(200, 200, 200), Rgb(0, 0, 0), Rgb(7, 7, 6)});
  EXPECT_EQ(lookup.NearestIndex(7, 7, 7), 1);
  // Even an exact match at index 2 loses to the earlier entry of its cell.
  EXPECT_EQ(lookup.NearestIndex(7, 7, 6), 1);
}

TEST(TFastColorLookup, TheFirstColorLookedUpDecidesForItsCell) {
  // Reds 16 to 23 share one empty cell: 17 is nearer to 8, 23 nearer to 31.
  const Palette palette = {Rgb(8, 0, 0), Rgb(31, 0, 0)};
  TFastColorLookup lowFirst(palette);
  // 17 is 9 away from 8 and 14 from 31. The answer is kept for the cell, so 23 gets it too,
  // although 31 is nearer to it.
  EXPECT_EQ(lowFirst.NearestIndex(17, 0, 0), 0);
  EXPECT_EQ(lowFirst.NearestIndex(23, 0, 0), 0);
  // A new object is needed, as the first one has already settled this cell.
  TFastColorLookup highFirst(palette);
  EXPECT_EQ(highFirst.NearestIndex(23, 0, 0), 1);
  EXPECT_EQ(highFirst.NearestIndex(17, 0, 0), 1);
}

TEST(TFastColorLookup, EmptyPaletteHasNoNearestEntry) {
  TFastColorLookup lookup({});
  EXPECT_EQ(lookup.EntryCount(), 0);
  EXPECT_EQ(lookup.NearestIndex(1, 2, 3), -1);
  // Entries past the 256th are left out.
  EXPECT_EQ(TFastColorLookup(Palette(300, Rgb(1, 1, 1))).EntryCount(), 256);
}

// The rule of the first lookup in a cell, one entry after another.
int PlainNearest(const Palette& palette, int red, int green, int blue) {
  const int count = static_cast<int>(std::min<std::size_t>(palette.size(), kMaxPaletteEntries));
  const int cell = TFastColorLookup::CellOf(red, green, blue);
  for (int i = 0; i < count; ++i) {
    const PaletteEntry& e = palette[static_cast<std::size_t>(i)];
    // Sharing the cell beats any distance, so this pass has to come before the search.
    if (TFastColorLookup::CellOf(e.Red, e.Green, e.Blue) == cell) return i;
  }
  int best = -1;
  // More than the largest possible distance, 3 × 255 = 765, so -1 is left only for an empty
  // palette.
  int bestDistance = 1 << 20;
  for (int i = 0; i < count; ++i) {
    const PaletteEntry& e = palette[static_cast<std::size_t>(i)];
    const int distance = std::abs(e.Red - red) + std::abs(e.Green - green) + std::abs(e.Blue - blue);
    // Strictly less, so that the lower index wins a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

TEST(TFastColorLookup, TheFirstLookupInACellFindsTheNearestOfEveryPaletteSize) {
  // A fixed seed gives the same palettes and queries in every run.
  std::mt19937 random(23);
  // Sizes around the width of the search, and palettes of few distinct
  // channel values, so that many entries tie or repeat.
  for (const int size : {1, 2, 7, 15, 16, 17, 31, 33, 100, 240, 255, 256, 300}) {
    for (const int levels : {256, 4}) {
      Palette palette;
      std::uniform_int_distribution<int> channel(0, levels - 1);
      // Four levels give 0, 85, 170 and 255.
      const auto value = [&] { return static_cast<std::uint8_t>(channel(random) * 255 / (levels - 1)); };
      for (int i = 0; i < size; ++i) palette.push_back(Rgb(value(), value(), value()));
      std::uniform_int_distribution<int> any(0, 255);
      for (int query = 0; query < 300; ++query) {
        // The first eight queries are the corners of the colour cube, one bit a channel: query 5
        // is 255, 0, 255.
        const int red = query < 8 ? (query & 1) * 255 : any(random);
        const int green = query < 8 ? (query >> 1 & 1) * 255 : any(random);
        const int blue = query < 8 ? (query >> 2 & 1) * 255 : any(random);
        // Made anew for each query, because PlainNearest describes only the first lookup in a
        // cell.
        TFastColorLookup lookup(palette);
        ASSERT_EQ(lookup.NearestIndex(red, green, blue), PlainNearest(palette, red, green, blue))
            << size << " entries of " << levels << " levels, colour " << red << "," << green << "," << blue;
      }
    }
  }
}

}  // namespace
}  // namespace vantel
