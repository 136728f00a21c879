// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantel {
namespace {

struct Rgb {
  std::uint8_t Red, Green, Blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::vector<Rgb> Collected(const TColorQuantizer& quantizer) {
  std::array<PaletteEntry, kMaxPaletteEntries> table{};
  const int count = quantizer.CollectColors(table);
  std::vector<Rgb> colours;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    colours.push_back({table[i].Red, table[i].Green, table[i].Blue});
  }
  return colours;
}

// One row of pixels, inserted in order.
Bitmap RowOf(const std::vector<Rgb>& pixels) {
  Bitmap bitmap(static_cast<int>(pixels.size()), 1, PixelFormat::Bits24);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    bitmap.Row(0)[3 * i] = pixels[i].Blue;
    bitmap.Row(0)[3 * i + 1] = pixels[i].Green;
    bitmap.Row(0)[3 * i + 2] = pixels[i].Red;
  }
  return bitmap;
}

TEST(TColorQuantizer, ScanMergesAndCollectsInTreeOrder) {
  struct Case {
    const char* Name;
    std::vector<Rgb> Pixels;
    int Limit;
    std::vector<Rgb> Colors;
  };
  const Case cases[] = {
      // Blue has the 0x80 bit in child 1, red in child 4: blue comes first.
      {"two colours", {{200, 10, 10}, {10, 10, 200}, {200, 10, 10}}, 16, {{10, 10, 200}, {200, 10, 10}}},
      // The averages truncate: (1+2)/2, (2+3)/2, (3+6)/2.
      {"truncating average", {{1, 2, 3}, {2, 3, 6}}, 1, {{1, 2, 4}}},
      // Both pairs hang under their own level-7 node; the node made last
      // (the pair 102/103) is merged first.
      {"newest deepest node first", {{0, 0, 100}, {0, 0, 101}, {0, 0, 102}, {0, 0, 103}}, 3,
       {{0, 0, 100}, {0, 0, 101}, {0, 0, 102}}},
      // Five leaves under one node: one merge leaves a single colour,
      // well below the limit of 4.
      {"merge drops below the limit",
       {{100, 100, 100}, {100, 100, 101}, {100, 101, 100}, {100, 101, 101}, {101, 100, 100}}, 4, {{100, 100, 100}}},
      // White's level-7 node has one child: merging it frees nothing, so
      // the next one (the two blacks) is merged as well.
      {"one-child merge goes on", {{0, 0, 0}, {0, 0, 1}, {255, 255, 255}}, 2, {{0, 0, 0}, {255, 255, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TColorQuantizer quantizer(c.Limit, 8);
    quantizer.ScanImage(RowOf(c.Pixels));
    EXPECT_EQ(quantizer.LeafTotal(), static_cast<int>(c.Colors.size()));
    EXPECT_EQ(Collected(quantizer), c.Colors);
  }
}

TEST(TColorQuantizer, LeavesNeverExceedTheLimitBetweenPixels) {
  TColorQuantizer quantizer(16, 8);
  for (int i = 0; i < 5000; ++i) {
    const auto v = static_cast<unsigned>(i) * 2654435761u;
    quantizer.InsertColor(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                          static_cast<std::uint8_t>(v >> 8));
    while (quantizer.LeafTotal() > quantizer.ColorLimit()) quantizer.MergeDeepest();
    ASSERT_LE(quantizer.LeafTotal(), 16);
  }
  EXPECT_EQ(static_cast<int>(Collected(quantizer).size()), quantizer.LeafTotal());
  EXPECT_GT(quantizer.LeafTotal(), 1);
}

TEST(BuildOctreePalette, FillsTheSlotsBeyondTheLeavesWithBlack) {
  const Palette palette = BuildOctreePalette(RowOf({{200, 10, 10}, {10, 10, 200}}), 16, 8);
  ASSERT_EQ(palette.size(), 16u);
  EXPECT_EQ(palette[0], (PaletteEntry{200, 10, 10, 0}));  // blue, green, red
  EXPECT_EQ(palette[1], (PaletteEntry{10, 10, 200, 0}));
  for (std::size_t i = 2; i < palette.size(); ++i) EXPECT_EQ(palette[i], PaletteEntry{});
}

TEST(TColorQuantizer, RefusesOutOfRangeSettings) {
  EXPECT_THROW(TColorQuantizer(0, 8), std::invalid_argument);
  EXPECT_THROW(TColorQuantizer(257, 8), std::invalid_argument);
  EXPECT_THROW(TColorQuantizer(16, 9), std::invalid_argument);
  TColorQuantizer quantizer(16, 8);
  EXPECT_THROW(quantizer.ScanImage(Bitmap(1, 1, PixelFormat::Bits8)), std::invalid_argument);
}

}  // namespace
}  // namespace vantel
