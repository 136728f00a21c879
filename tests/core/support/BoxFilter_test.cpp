#include "support/BoxFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantel {
namespace {

// A one-row 24-bit bitmap whose three channels all hold the given values.
Bitmap GreyRow(const std::vector<int>& values) {
  Bitmap row(static_cast<int>(values.size()), 1, PixelFormat::Bits24);
  for (std::size_t x = 0; x < values.size(); ++x) {
    for (int c = 0; c < 3; ++c) row.Row(0)[3 * x + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(values[x]);
  }
  return row;
}

std::vector<int> BlueOf(const Bitmap& row) {
  std::vector<int> values;
  for (int x = 0; x < row.Width(); ++x) values.push_back(row.Row(0)[3 * x]);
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
    Bitmap scaled;
    ASSERT_TRUE(ScaleAcross(GreyRow(c.source), MakeBoxTaps(static_cast<int>(c.source.size()), c.width), scaled));
    EXPECT_EQ(BlueOf(scaled), c.expected) << c.source.size() << " to " << c.width;
  }
}

TEST(BoxFilter, RefusesSizesItCannotScale) {
  EXPECT_EQ(MakeBoxTaps(3, 4).TargetLength(), 0);  // no enlarging
  EXPECT_EQ(MakeBoxTaps(3, 0).TargetLength(), 0);
  EXPECT_EQ(MakeBoxTaps(0, 0).TargetLength(), 0);
  Bitmap scaled;
  EXPECT_FALSE(ScaleAcross(GreyRow({1, 2}), MakeBoxTaps(3, 2), scaled));  // taps for a wider row
  EXPECT_TRUE(scaled.Empty());
}

TEST(BoxFilter, BlendingRowsWeighsThemAndWritesScreenPixels) {
  const Bitmap top = GreyRow({0, 10, 200, 255});
  Bitmap bottom(4, 1, PixelFormat::Bits24);
  for (int x = 0; x < 4; ++x) {
    bottom.Row(0)[3 * x] = 100;      // blue
    bottom.Row(0)[3 * x + 1] = 50;   // green
    bottom.Row(0)[3 * x + 2] = 255;  // red
  }
  const std::uint8_t* rows[] = {top.Row(0), bottom.Row(0)};
  const std::uint32_t weights[] = {kBoxOne / 4, kBoxOne - kBoxOne / 4};
  std::vector<std::uint32_t> sums;
  std::uint32_t out[3] = {};
  // Pixels 1 to 3: a quarter of the top row and three quarters of the bottom.
  BlendRows(rows, weights, 2, 1, 4, out, sums);
  EXPECT_EQ(out[0], 0xFFC2284Eu);  // red 193.75, green 40, blue 77.5
  EXPECT_EQ(out[1], 0xFFF1587Du);  // 241.25, 87.5, 125
  EXPECT_EQ(out[2], 0xFFFF658Bu);  // 255, 101.25, 138.75
  // One row alone is copied.
  const std::uint32_t whole[] = {kBoxOne};
  BlendRows(rows + 1, whole, 1, 0, 1, out, sums);
  EXPECT_EQ(out[0], 0xFFFF3264u);
}

}  // namespace
}  // namespace vantel
