// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/DitherEngine.h"

#include <gtest/gtest.h>

#include "palette/ColorReduction.h"

namespace vantel {
namespace {

PaletteEntry Grey(std::uint8_t v) { return {v, v, v, 0}; }

// Maps a grey picture given as rows of values, the way the reduction walks it.
std::vector<std::vector<int>> MapGrey(TDitherEngine& engine, const std::vector<std::vector<int>>& rows) {
  std::vector<std::vector<int>> indices;
  for (const auto& row : rows) {
    std::vector<int> mapped(row.size(), -1);
    for (int x = engine.Column(); x >= 0 && x < static_cast<int>(row.size()); x = engine.Column()) {
      const int v = row[static_cast<std::size_t>(x)];
      mapped[static_cast<std::size_t>(x)] = engine.MapPixel(v, v, v);
    }
    engine.EndRow();
    indices.push_back(mapped);
  }
  return indices;
}

TEST(TDitherEngine, RowsAlternateDirection) {
  TFastColorLookup lookup({Grey(0)});
  TDitherEngine engine(3, lookup);
  EXPECT_EQ(engine.Step(), 1);
  EXPECT_EQ(engine.Column(), 0);
  engine.MapPixel(0, 0, 0);
  EXPECT_EQ(engine.Column(), 1);
  engine.EndRow();
  EXPECT_EQ(engine.Step(), -1);
  EXPECT_EQ(engine.Column(), 2);
  engine.EndRow();
  EXPECT_EQ(engine.Column(), 0);

  // Without diffusion the order still shows through the cell cache: reds 17
  // and 23 share an empty cell, and row 1 looks up 23 first.
  Bitmap picture(2, 2, PixelFormat::Bits24);
  for (int x = 0; x < 2; ++x) {
    picture.Row(0)[3 * x] = picture.Row(0)[3 * x + 1] = picture.Row(0)[3 * x + 2] = 100;
    picture.Row(1)[3 * x + 2] = static_cast<std::uint8_t>(x == 0 ? 17 : 23);
  }
  const Palette palette = {{0, 0, 8, 0}, {0, 0, 31, 0}, Grey(100)};
  const Bitmap reduced = CreateReducedBitmap(picture, ReductionKind::rkGivenPalette, false, 8, palette);
  EXPECT_EQ(reduced.Row(0)[0], 2);
  EXPECT_EQ(reduced.Row(1)[0], 1);
  EXPECT_EQ(reduced.Row(1)[1], 1);
}

TEST(TFloydSteinbergDitherer, FollowsTheRoundingAndCellRules) {
  struct Case {
    const char* Name;
    Palette Colors;
    std::vector<std::vector<int>> Rows;
    std::vector<std::vector<int>> Indices;
  };
  // With one pixel a row, a left-to-right row reads cell 0, which only rows
  // 0, 2, 4 ... write; 96 + 4 -> 100 maps to 96, leaving +4, of which 3/16
  // reach cell 0.
  const Case cases[] = {
      // +12 sixteenths add 1 (103 -> 104); the exact match on row 2 leaves
      // cell 0 as it was, so row 4 gets the same +1.
      {"plus 12 and a zero error", {Grey(96), Grey(104)}, {{100}, {96}, {103}, {96}, {103}},
       {{0}, {0}, {1}, {0}, {1}}},
      // -12 sixteenths add nothing: (-12 + 8) / 16 truncates to 0, so 104
      // stays in its cell and maps to 108.
      {"minus 12", {Grey(100), Grey(108)}, {{96}, {100}, {104}}, {{0}, {0}, {1}}},
      // The error carried along row 0 (7/16 of +6) does not reach row 1,
      // whose first pixel, at the right, reads a cell nobody wrote.
      {"carry restarts each row", {Grey(96), Grey(104)}, {{100, 100}, {96, 103}}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFastColorLookup lookup(c.Colors);
    TFloydSteinbergDitherer ditherer(static_cast<int>(c.Rows[0].size()), lookup);
    EXPECT_EQ(MapGrey(ditherer, c.Rows), c.Indices);
  }
}

TEST(TFloydSteinbergDitherer, KeepsTheAverageBrightness) {
  TFastColorLookup lookup({Grey(0), Grey(255)});
  TFloydSteinbergDitherer ditherer(32, lookup);
  const auto indices = MapGrey(ditherer, std::vector<std::vector<int>>(32, std::vector<int>(32, 64)));
  int white = 0;
  for (const auto& row : indices) white += static_cast<int>(std::count(row.begin(), row.end(), 1));
  // 64 / 255 of 1024 pixels is 257.
  EXPECT_NEAR(white, 257, 20);

  TDitherEngine plain(32, lookup);
  const auto undithered = MapGrey(plain, std::vector<std::vector<int>>(2, std::vector<int>(32, 64)));
  EXPECT_EQ(undithered[1], std::vector<int>(32, 0));
}

}  // namespace
}  // namespace vantel
