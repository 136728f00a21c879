// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BoxFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantel {
namespace {

// A 24-bit bitmap of width x height whose three channels all hold the given
// values, row after row.
Bitmap Grey(const std::vector<int>& values, int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint8_t* pixel = bitmap.Row(static_cast<int>(i) / width) + 3 * (i % static_cast<std::size_t>(width));
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(values[i]);
  }
  return bitmap;
}

Bitmap GreyRow(const std::vector<int>& values) { return Grey(values, static_cast<int>(values.size()), 1); }

// The blue channel of each pixel, and whether every pixel is grey and opaque.
std::vector<int> BlueOf(const std::vector<std::uint32_t>& pixels) {
  std::vector<int> values;
  for (std::uint32_t pixel : pixels) {
    const std::uint32_t blue = pixel & 0xFF;
    EXPECT_EQ(pixel, 0xFF000000u | (blue << 16) | (blue << 8) | blue);
    values.push_back(static_cast<int>(blue));
  }
  return values;
}

TEST(BoxFilter, ScalingAcrossAveragesTheAreaEachPixelCovers) {
  struct Case {
    std::vector<int> source;
    int width;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {{10, 20, 30}, 3, {10, 20, 30}},              // one to one
      {{0, 255}, 1, {128}},                         // 127.5 rounds up
      {{0, 100, 200, 40}, 2, {50, 120}},            // halves
      {{8, 16, 24, 32}, 1, {20}},                   // a quarter
      {{0, 90, 180}, 2, {30, 150}},                 // a pixel shared half and half
      {{200, 200, 200, 200, 200, 200, 200}, 3, {200, 200, 200}},  // flat stays flat
      {{255, 255, 255, 255, 255}, 2, {255, 255}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> scaled;
    ASSERT_TRUE(ScaleDown(GreyRow(c.source), MakeBoxTaps(static_cast<int>(c.source.size()), c.width),
                          MakeBoxTaps(1, 1), scaled));
    EXPECT_EQ(BlueOf(scaled), c.expected) << c.source.size() << " to " << c.width;
  }
}

TEST(BoxFilter, ScalingDownAveragesRowsAfterColumns) {
  std::vector<std::uint32_t> scaled;
  // 4 x 2 to 2 x 1: each pixel the mean of a 2 x 2 block.
  ASSERT_TRUE(ScaleDown(Grey({0, 100, 200, 40, 20, 40, 60, 0}, 4, 2), MakeBoxTaps(4, 2), MakeBoxTaps(2, 1), scaled));
  EXPECT_EQ(BlueOf(scaled), (std::vector<int>{40, 75}));
  // One column of seven rows to three: each takes two rows and a third of
  // its neighbour's, and the rows shared between two are used by both.
  ASSERT_TRUE(
      ScaleDown(Grey({30, 60, 90, 120, 150, 180, 210}, 1, 7), MakeBoxTaps(1, 1), MakeBoxTaps(7, 3), scaled));
  EXPECT_EQ(BlueOf(scaled), (std::vector<int>{51, 120, 189}));  // 51.4, 120, 188.6
}

TEST(BoxFilter, RefusesSizesItCannotScale) {
  EXPECT_EQ(MakeBoxTaps(3, 4).TargetLength(), 0);  // no enlarging
  EXPECT_EQ(MakeBoxTaps(3, 0).TargetLength(), 0);
  EXPECT_EQ(MakeBoxTaps(0, 0).TargetLength(), 0);
  std::vector<std::uint32_t> scaled;
  EXPECT_FALSE(ScaleDown(GreyRow({1, 2}), MakeBoxTaps(3, 2), MakeBoxTaps(1, 1), scaled));  // taps for a wider row
  EXPECT_TRUE(scaled.empty());
  EXPECT_FALSE(ScaleDown(GreyRow({1, 2}), MakeBoxTaps(2, 1), MakeBoxTaps(2, 1), scaled));  // or a taller picture
  EXPECT_TRUE(scaled.empty());
}

TEST(BoxFilter, BlendingRowsWeighsThemAndStaysOpaque) {
  const std::uint32_t top[] = {ScreenPixel(0, 0, 0), ScreenPixel(10, 10, 10), ScreenPixel(200, 200, 200),
                               ScreenPixel(255, 255, 255)};
  const std::uint32_t bottom[] = {0, ScreenPixel(100, 50, 255), ScreenPixel(100, 50, 255), ScreenPixel(100, 50, 255)};
  const std::uint32_t* rows[] = {top, bottom};
  const std::uint32_t weights[] = {kBoxOne / 4, kBoxOne - kBoxOne / 4};
  std::vector<std::uint32_t> sums;
  std::uint32_t out[3] = {};
  // Pixels 1 to 3: a quarter of the top row and three quarters of the bottom.
  BlendRows(rows, weights, 2, 1, 4, out, sums);
  EXPECT_EQ(out[0], ScreenPixel(78, 40, 194));   // blue 77.5, green 40, red 193.75
  EXPECT_EQ(out[1], ScreenPixel(125, 88, 241));  // 125, 87.5, 241.25
  EXPECT_EQ(out[2], ScreenPixel(139, 101, 255)); // 138.75, 101.25, 255
  // One row alone is copied.
  const std::uint32_t whole[] = {kBoxOne};
  BlendRows(rows + 1, whole, 1, 1, 2, out, sums);
  EXPECT_EQ(out[0], ScreenPixel(100, 50, 255));
}

TEST(BoxFilter, WideningReadsNothingPastTheRow) {
  // Three pixels in exactly nine bytes: the last one is read on its own.
  const std::uint8_t row[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::uint32_t out[3] = {};
  WidenRow(row, 3, 0, 3, out);
  EXPECT_EQ(out[0], ScreenPixel(1, 2, 3));
  EXPECT_EQ(out[1], ScreenPixel(4, 5, 6));
  EXPECT_EQ(out[2], ScreenPixel(7, 8, 9));
  WidenRow(row, 3, 2, 3, out);
  EXPECT_EQ(out[0], ScreenPixel(7, 8, 9));
}

}  // namespace
}  // namespace vantel
