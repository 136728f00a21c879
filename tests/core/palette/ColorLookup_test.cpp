// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorLookup.h"

#include <gtest/gtest.h>

namespace vantel {
namespace {

PaletteEntry Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return {blue, green, red, 0}; }

TEST(TFastColorLookup, EqualDistancesGoToTheLowerIndex) {
  TFastColorLookup lookup({Rgb(200, 200, 200), Rgb(10, 0, 0), Rgb(0, 10, 0)});
  EXPECT_EQ(lookup.NearestIndex(5, 5, 0), 1);
}

TEST(TFastColorLookup, TheFirstEntryInsideACellWinsOverANearerOne) {
  // Black and (7, 7, 6) share the cell of all colours below 8; black came first.
  TFastColorLookup lookup({Rgb(200, 200, 200), Rgb(0, 0, 0), Rgb(7, 7, 6)});
  EXPECT_EQ(lookup.NearestIndex(7, 7, 7), 1);
  EXPECT_EQ(lookup.NearestIndex(7, 7, 6), 1);
}

TEST(TFastColorLookup, TheFirstColorLookedUpDecidesForItsCell) {
  // Reds 16 to 23 share one empty cell: 17 is nearer to 8, 23 nearer to 31.
  const Palette palette = {Rgb(8, 0, 0), Rgb(31, 0, 0)};
  TFastColorLookup lowFirst(palette);
  EXPECT_EQ(lowFirst.NearestIndex(17, 0, 0), 0);
  EXPECT_EQ(lowFirst.NearestIndex(23, 0, 0), 0);
  TFastColorLookup highFirst(palette);
  EXPECT_EQ(highFirst.NearestIndex(23, 0, 0), 1);
  EXPECT_EQ(highFirst.NearestIndex(17, 0, 0), 1);
}

TEST(TFastColorLookup, EmptyPaletteHasNoNearestEntry) {
  TFastColorLookup lookup({});
  EXPECT_EQ(lookup.EntryCount(), 0);
  EXPECT_EQ(lookup.NearestIndex(1, 2, 3), -1);
  EXPECT_EQ(TFastColorLookup(Palette(300, Rgb(1, 1, 1))).EntryCount(), 256);
}

}  // namespace
}  // namespace vantel
