// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "core/palette/PixelOrderOctree.h"
#include "palette/ColorReduction.h"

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

enum class Kind { Noise, Smooth, FewColors, RepeatedRows, NarrowNoise };

// A random picture of the kind: every byte random; smooth shading with a
// little grain; a few hundred colours or fewer in runs; smooth or noisy rows
// many of which repeat an earlier row, as a reflection does; colours that
// differ only in their low three bits, so that the tree grows deep.
Bitmap RandomPicture(Kind kind, std::mt19937& random) {
  const int width = 1 + static_cast<int>(random() % 320);
  const int height = 1 + static_cast<int>(random() % 240);
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
  std::vector<std::array<std::uint8_t, 3>> colours(2 + random() % 400);
  for (auto& colour : colours) colour = {byte(), byte(), byte()};
  const std::array<std::uint8_t, 3> base = {byte(), byte(), byte()};
  const double fx = 0.001 + static_cast<double>(random() % 100) * 0.0005;
  const double fy = 0.001 + static_cast<double>(random() % 100) * 0.0005;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.Row(y);
    if (kind == Kind::RepeatedRows && y > 0 && random() % 2 == 0) {
      std::copy_n(bitmap.Row(static_cast<int>(random() % static_cast<unsigned>(y))), bitmap.RowBytes(), p);
      continue;
    }
    const bool noisyRow = kind == Kind::Noise || (kind == Kind::RepeatedRows && y % 3 == 0);
    std::size_t run = 0;
    for (int x = 0; x < width; ++x, p += 3) {
      if (noisyRow) {
        p[0] = byte(), p[1] = byte(), p[2] = byte();
      } else if (kind == Kind::FewColors) {
        if (run == 0 || random() % 8 == 0) run = random() % colours.size();
        std::copy_n(colours[run].data(), 3, p);
      } else if (kind == Kind::NarrowNoise) {
        for (std::size_t c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((base[c] & 0xF8) | (random() & 7));
      } else {
        const int grain = static_cast<int>(random() % 4);
        for (std::size_t c = 0; c < 3; ++c) {
          const double shade = 0.5 + 0.5 * std::sin(x * fx * static_cast<double>(c + 1) + y * fy + base[c]);
          p[c] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(255 * shade) + grain, 0, 255));
        }
      }
    }
  }
  return bitmap;
}

// 200 random pictures of every kind at 16, 32, 64 and 256 colours (and now
// and then a shallower tree): the palette is the one the pixel-by-pixel
// order makes, and the frame reduced with it is the same pixel for pixel.
TEST(BuildOctreePalette, IsThePaletteOfThePixelByPixelOrder) {
  const int colourCounts[] = {16, 32, 64, 256};
  std::vector<std::string> differing;
  for (int i = 0; i < 200; ++i) {
    std::mt19937 random(static_cast<unsigned>(i));
    const auto kind = static_cast<Kind>(i % 5);
    const int colours = colourCounts[(i / 5) % 4];
    const int depth = i % 7 == 6 ? 1 + static_cast<int>(random() % 7) : 8;
    const Bitmap picture = RandomPicture(kind, random);
    const std::string name = "picture " + std::to_string(i) + " (" + std::to_string(picture.Width()) + "x" +
                             std::to_string(picture.Height()) + ", " + std::to_string(colours) + " colours, depth " +
                             std::to_string(depth) + ")";
    const Palette expected = test::PixelOrderOctreePalette(picture, colours, depth);
    if (BuildOctreePalette(picture, colours, depth) != expected) {
      differing.push_back(name + ": palette");
      continue;
    }
    if (depth != 8) continue;
    Bitmap reduced = picture.Clone();
    const Palette returned = LimitBitmapColors(reduced, colours, lfDither | lfApplyPalette | lfReturnPalette);
    Bitmap mapped = picture.Clone();
    LimitBitmapColors(mapped, colours, lfDither | lfApplyPalette | lfGivenPalette, expected);
    bool same = returned == ReturnedPalette(expected) && reduced.ColorTable() == mapped.ColorTable() &&
                reduced.Format() == mapped.Format();
    for (int y = 0; same && y < reduced.Height(); ++y) {
      same = std::equal(reduced.Row(y), reduced.Row(y) + reduced.Stride(), mapped.Row(y));
    }
    if (!same) differing.push_back(name + ": reduced frame");
  }
  EXPECT_TRUE(differing.empty()) << differing.size() << " of 200 differ, the first: " << differing.front();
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
