// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/PaletteMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vantel {
namespace {

// Nearest by squared distance, the lowest index among equals, searched
// over every entry.
int BruteNearest(const Palette& palette, int red, int green, int blue) {
  int best = 0;
  int bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].Red - red;
    const int dg = palette[i].Green - green;
    const int db = palette[i].Blue - blue;
    const int d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Random colours, with repeated entries and entries of one green (where
// the search's ordering has ties to settle).
Palette RandomPalette(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> channel(0, 255);
  Palette palette;
  for (int i = 0; i < count; ++i) {
    const auto c = [&] { return static_cast<std::uint8_t>(channel(random)); };
    palette.push_back({c(), i % 5 == 0 ? std::uint8_t{128} : c(), c(), 0});
    if (i % 7 == 3) palette.push_back(palette.back());
  }
  return palette;
}

// A picture of random pixels; rowAt gives its rows to the mapping.
struct RandomPicture {
  RandomPicture(std::mt19937& random, int width, int height) : Pixels(width, height, PixelFormat::Bits24) {
    std::uniform_int_distribution<int> channel(0, 255);
    for (int y = 0; y < height; ++y) {
      for (std::size_t i = 0; i < Pixels.RowBytes(); ++i) Pixels.Row(y)[i] = static_cast<std::uint8_t>(channel(random));
    }
  }
  std::function<const std::uint8_t*(int)> Rows() const {
    return [this](int y) { return Pixels.Row(y); };
  }
  Bitmap Pixels;
};

TEST(NearestColor, FindsTheNearestEntryWithTheLowestIndexAmongEquals) {
  std::mt19937 random(5);
  for (const int count : {1, 2, 16, 200}) {
    const Palette palette = RandomPalette(random, count);
    const NearestColor nearest(palette);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 3000; ++i) {
      const int r = channel(random);
      const int g = i % 3 == 0 ? 128 : channel(random);
      const int b = channel(random);
      // Asked twice: the second answer comes from the cache.
      ASSERT_EQ(nearest.Index(r, g, b), BruteNearest(palette, r, g, b)) << count << " entries, " << r << "," << g << "," << b;
      ASSERT_EQ(nearest.Index(r, g, b), BruteNearest(palette, r, g, b));
    }
  }
  EXPECT_THROW(NearestColor(Palette{}), std::invalid_argument);
}

// The coarse search answers every colour of a cell with the nearest entry
// to the cell's centre, whichever colour of the cell asks first.
TEST(NearestColor, ACoarseCellAnswersWithItsCentresNearestEntry) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> channel(0, 255);
  for (const int dropped : {1, 2, 4}) {
    const Palette palette = RandomPalette(random, 64);
    const NearestColor nearest(palette, dropped);
    const int round = ~((1 << dropped) - 1);
    const int centre = 1 << (dropped - 1);
    for (int i = 0; i < 2000; ++i) {
      const int r = channel(random);
      const int g = channel(random);
      const int b = channel(random);
      const int expected = BruteNearest(palette, (r & round) | centre, (g & round) | centre, (b & round) | centre);
      ASSERT_EQ(nearest.Index(r, g, b), expected) << dropped << " bits dropped, " << r << "," << g << "," << b;
      // Another colour of the same cell.
      ASSERT_EQ(nearest.Index(r ^ (centre - 1), g & round, b | (~round & 0xFF)), expected) << dropped << " bits dropped";
    }
  }
}

TEST(PaletteMapping, NoDitherMapsEachPixelToItsNearestEntry) {
  std::mt19937 random(9);
  const Palette palette = RandomPalette(random, 64);
  const NearestColor nearest(palette);
  const RandomPicture picture(random, 37, 11);
  const Bitmap mapped = MapRowsToNearest(37, 11, picture.Rows(), nearest, DitherKind::None);
  ASSERT_EQ(mapped.Format(), PixelFormat::Bits8);
  ASSERT_EQ(mapped.ColorTable().size(), 256u);
  EXPECT_EQ(mapped.ColorTable()[0], palette[0]);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 37; ++x) {
      const std::uint8_t* p = picture.Pixels.Row(y) + 3 * x;
      ASSERT_EQ(mapped.Row(y)[x], BruteNearest(palette, p[2], p[1], p[0])) << x << "," << y;
    }
  }
}

// What the ordered pattern promises: an index depends on the pixel's colour
// and its place in the whole frame only, so a part mapped on its own at its
// row of the frame, or a row that another frame shows too, comes out the
// same.
TEST(PaletteMapping, OrderedPatternMapsEqualRowsEquallyWhereverTheRestChanges) {
  std::mt19937 random(3);
  const NearestColor nearest(RandomPalette(random, 32));
  const RandomPicture whole(random, 29, 20);
  const Bitmap all = MapRowsToNearest(29, 20, whole.Rows(), nearest, DitherKind::Ordered);
  const Bitmap part = MapRowsToNearest(
      29, 7, [&](int y) { return whole.Pixels.Row(13 + y); }, nearest, DitherKind::Ordered, 13);
  for (int y = 0; y < 7; ++y) {
    EXPECT_EQ(std::vector<std::uint8_t>(part.Row(y), part.Row(y) + 29), std::vector<std::uint8_t>(all.Row(13 + y), all.Row(13 + y) + 29)) << y;
  }

  // Another frame: rows 0 to 4 changed, the others as they were.
  RandomPicture changed(random, 29, 20);
  for (int y = 5; y < 20; ++y) std::copy_n(whole.Pixels.Row(y), whole.Pixels.RowBytes(), changed.Pixels.Row(y));
  const Bitmap first = MapRowsToNearest(29, 20, whole.Rows(), nearest, DitherKind::Ordered);
  const Bitmap second = MapRowsToNearest(29, 20, changed.Rows(), nearest, DitherKind::Ordered);
  for (int y = 5; y < 20; ++y) EXPECT_TRUE(std::equal(first.Row(y), first.Row(y) + 29, second.Row(y))) << y;
}

// Between two palette colours a flat area is drawn as a mix of both whose
// mean is its colour: the diffusion passes every error on where the picture
// is flat. The ordered pattern mixes too; the nearest colour cannot.
TEST(PaletteMapping, DithersMixTwoColoursToTheColourBetweenThem) {
  const Palette palette{{0, 0, 0, 0}, {200, 200, 200, 0}};
  const NearestColor nearest(palette);
  Bitmap flat(64, 64, PixelFormat::Bits24);
  for (int y = 0; y < 64; ++y) std::fill_n(flat.Row(y), flat.RowBytes(), std::uint8_t{90});
  const auto rows = [&](int y) { return static_cast<const std::uint8_t*>(flat.Row(y)); };
  for (const DitherKind dither : {DitherKind::FloydSteinberg, DitherKind::Ordered, DitherKind::None}) {
    const Bitmap mapped = MapRowsToNearest(64, 64, rows, nearest, dither);
    double sum = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) sum += mapped.Row(y)[x] * 200.0;
    }
    const double mean = sum / (64.0 * 64.0);
    if (dither == DitherKind::None) {
      EXPECT_EQ(mean, 0.0);
    } else {
      EXPECT_NEAR(mean, 90.0, dither == DitherKind::FloydSteinberg ? 1.0 : 15.0) << static_cast<int>(dither);
    }
  }
}

// Every dither maps the same from rows that last only until the next call
// (the water's composed rows, one scratch row for all) as from the rows of
// a whole picture.
TEST(PaletteMapping, ARowNeedLastOnlyUntilTheNextOneIsAskedFor) {
  std::mt19937 random(11);
  const NearestColor nearest(RandomPalette(random, 24));
  const RandomPicture picture(random, 19, 9);
  std::vector<std::uint8_t> scratch(picture.Pixels.RowBytes());
  const auto fleeting = [&](int y) {
    std::copy_n(picture.Pixels.Row(y), scratch.size(), scratch.begin());
    return static_cast<const std::uint8_t*>(scratch.data());
  };
  for (const DitherKind dither : {DitherKind::FloydSteinberg, DitherKind::Ordered, DitherKind::None}) {
    for (const int height : {1, 2, 9}) {
      const Bitmap whole = MapRowsToNearest(19, height, picture.Rows(), nearest, dither);
      const Bitmap copied = MapRowsToNearest(19, height, fleeting, nearest, dither);
      for (int y = 0; y < height; ++y) {
        EXPECT_TRUE(std::equal(whole.Row(y), whole.Row(y) + 19, copied.Row(y)))
            << static_cast<int>(dither) << ", " << height << " rows, row " << y;
      }
    }
  }
}

TEST(PaletteMapping, NarrowIndicesPacksSmallPalettesAsTheirPixelFormat) {
  Bitmap indices(5, 2, PixelFormat::Bits8);
  Palette table(256);
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, 0, 0};
  indices.SetColorTable(table);
  for (int x = 0; x < 5; ++x) indices.Row(1)[x] = static_cast<std::uint8_t>(x * 3);
  const Bitmap four = NarrowIndices(indices.Clone(), 16);
  ASSERT_EQ(four.Format(), PixelFormat::Bits4);
  EXPECT_EQ(four.ColorTable().size(), 16u);
  EXPECT_EQ(four.Row(1)[0], 0x03);
  EXPECT_EQ(four.Row(1)[1], 0x69);
  EXPECT_EQ(four.Row(1)[2], 0xC0);
  EXPECT_EQ(NarrowIndices(indices.Clone(), 32).Format(), PixelFormat::Bits8);
}

}  // namespace
}  // namespace vantel
