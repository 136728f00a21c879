// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ImageEffects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace vantel {
namespace {

using Bgr = std::array<int, 3>;  // blue, green, red

// Small bitmaps are painted with known colours, run through one effect, and read back pixel by
// pixel as blue, green, red triples. The expected numbers fix the integer arithmetic exactly,
// including truncation, clamping and how the edges are treated. Drawing and reading both address
// three bytes per pixel, so the helpers fit 24-bit bitmaps only, and x must lie inside the row.
Bgr At(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.Row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// Stores the channels in the order At reads them back: blue first, red last.
void Put(Bitmap& bitmap, int x, int y, Color colour) {
  std::uint8_t* p = bitmap.Row(y) + 3 * x;
  p[0] = ColorBlue(colour);
  p[1] = ColorGreen(colour);
  p[2] = ColorRed(colour);
}

Bitmap Filled(int width, int height, Color colour) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) Put(bitmap, x, y, colour);
  }
  return bitmap;
}

Bgr BgrOf(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c)}; }

TEST(ImageEffects, HelpersSplitCompareAndClip) {
  EXPECT_EQ(SplitColor(MakeColor(1, 2, 3)), (std::array<std::uint8_t, 3>{3, 2, 1}));
  // This colour and the next differ only in red, 200 against 198, so red alone turns the answer
  // from close to not close.
  EXPECT_TRUE(ColorsClose(MakeColor(200, 240, 215), KeyColor, 7));
  EXPECT_FALSE(ColorsClose(MakeColor(198, 240, 215), KeyColor, 7));
  EXPECT_FALSE(ColorsClose(MakeColor(206, 237, 228), KeyColor, 7));

  const Bitmap bitmap(10, 6, PixelFormat::Bits24);
  EXPECT_EQ(ClipRectToBitmap(WholeRect, bitmap), (Rect{0, 0, 10, 6}));
  // The corners are put in order first, giving {-3, 2, 8, 5}, and then cut to the bitmap. Without
  // the ordering this rectangle would count as empty.
  EXPECT_EQ(ClipRectToBitmap({8, 5, -3, 2}, bitmap), (Rect{0, 2, 8, 5}));
  // Right and bottom edges are exclusive, so a rectangle starting at x = 10 of a 10-pixel row
  // covers nothing. Empty results come back as the all-zero Rect, wherever the input lay.
  EXPECT_EQ(ClipRectToBitmap({10, 0, 20, 6}, bitmap), Rect{});
  EXPECT_EQ(ClipRectToBitmap({3, 3, 3, 5}, bitmap), Rect{});
}

TEST(ImageEffects, TintMovesTowardOrAwayFromTheColorAndClamps) {
  struct Case {
    int percent;
    Bgr expected;
  };
  // Pixel blue 100, green 200, red 10 tinted with blue 0, green 250, red 255.
  const Color colour = MakeColor(255, 250, 0);
  // Each channel becomes value + (target - value) * percent / 100, clamped to 0..255. At -50 green
  // gives 200 + (50 * -50) / 100 = 175. A percentage beyond 100 either way is refused and leaves
  // the pixels alone, not cut back to the limit.
  const Case cases[] = {
      {100, {0, 250, 255}},
      {50, {50, 225, 132}},  // 10 + (245 * 50) / 100 = 132
      {0, {100, 200, 10}},
      {-100, {200, 150, 0}},  // 100 - 100 * -1; 10 - 245 clamps to 0
      {-50, {150, 175, 0}},
      {101, {100, 200, 10}},
      {-101, {100, 200, 10}},
  };
  for (const Case& c : cases) {
    Bitmap bitmap = Filled(3, 2, MakeColor(10, 200, 100));
    TintBitmap(bitmap, colour, c.percent, {1, 0, 3, 1});
    EXPECT_EQ(At(bitmap, 1, 0), c.expected) << c.percent;
    EXPECT_EQ(At(bitmap, 2, 0), c.expected) << c.percent;
    // Outside the rectangle nothing changes.
    EXPECT_EQ(At(bitmap, 0, 0), (Bgr{100, 200, 10})) << c.percent;
    EXPECT_EQ(At(bitmap, 1, 1), (Bgr{100, 200, 10})) << c.percent;
  }
  // Pushing away from a light colour clamps at 255 too.
  Bitmap bitmap = Filled(1, 1, MakeColor(200, 200, 200));
  // Blue: 200 - (190 - 200) = 210. Green and red would reach 300 and 400, and stop at 255.
  TintBitmap(bitmap, MakeColor(0, 100, 190), -100, WholeRect);
  EXPECT_EQ(At(bitmap, 0, 0), (Bgr{210, 255, 255}));
}

TEST(ImageEffects, GrayTintTakesPixelsNearTheKeyAsBackground) {
  const Color face = MakeColor(200, 208, 212);
  Bitmap bitmap = Filled(4, 1, KeyColor);
  Put(bitmap, 1, 0, MakeColor(200, 240, 215));  // within 7 of the key
  Put(bitmap, 2, 0, MakeColor(90, 60, 30));     // grey 60
  Put(bitmap, 3, 0, MakeColor(198, 240, 215));  // 8 off on red
  GrayTintBitmap(bitmap, KeyColor, face, 50);
  EXPECT_EQ(At(bitmap, 0, 0), BgrOf(face));
  EXPECT_EQ(At(bitmap, 1, 0), BgrOf(face));
  // 60 + ((212 - 60) * 50) / 100 and so on.
  EXPECT_EQ(At(bitmap, 2, 0), (Bgr{136, 134, 130}));
  // Grey (215 + 240 + 198) / 3 = 217, then halfway to the face with the
  // division truncating toward zero: 217 + (-5 * 50) / 100 = 215.
  EXPECT_EQ(At(bitmap, 3, 0), (Bgr{215, 213, 209}));

  Bitmap unchanged = Filled(1, 1, MakeColor(90, 60, 30));
  // Zero percent is a complete no-op: the pixel keeps its colour and is not even turned grey. That
  // also lets the next call start from the same pixel.
  GrayTintBitmap(unchanged, KeyColor, face, 0);
  EXPECT_EQ(At(unchanged, 0, 0), (Bgr{30, 60, 90}));
  GrayTintBitmap(unchanged, KeyColor, face, 250);  // taken as 100
  EXPECT_EQ(At(unchanged, 0, 0), BgrOf(face));
}

TEST(ImageEffects, MaskMakesASilhouetteBlackOnWhite) {
  Bitmap source = Filled(3, 1, KeyColor);
  Put(source, 1, 0, MakeColor(10, 20, 30));
  Put(source, 2, 0, MakeColor(200, 240, 215));
  Bitmap mask;
  // The mask starts out as an empty bitmap and gets its size from the source. The width is
  // asserted before any pixel is read, as reading a mask that was never sized would go out of
  // bounds.
  MaskByColor(source, mask, KeyColor, 7, true, WholeRect);
  ASSERT_EQ(mask.Width(), 3);
  EXPECT_EQ(At(mask, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(At(mask, 1, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(At(mask, 2, 0), (Bgr{255, 255, 255}));

  // In place, without white: the background stays as it was.
  MaskByColor(source, source, KeyColor, 7, false, WholeRect);
  EXPECT_EQ(At(source, 0, 0), BgrOf(KeyColor));
  EXPECT_EQ(At(source, 1, 0), (Bgr{0, 0, 0}));
  Bitmap untouched = Filled(1, 1, MakeColor(1, 2, 3));
  // A negative tolerance turns the call into a no-op: the pixel becomes neither black nor white.
  MaskByColor(untouched, untouched, KeyColor, -1, true, WholeRect);
  EXPECT_EQ(At(untouched, 0, 0), (Bgr{3, 2, 1}));
}

// Each result is the sum of a 3 x 3 block divided by nine, rounded down. Neighbours beyond an edge
// are replaced by the nearest edge pixel, so a lone pixel averages nine copies of itself and stays
// the same.
TEST(ImageEffects, BlurAveragesNineNeighboursWithReplicatedEdges) {
  Bitmap single = Filled(1, 1, MakeColor(7, 77, 177));
  BlurBitmap(single, WholeRect);
  EXPECT_EQ(At(single, 0, 0), (Bgr{177, 77, 7}));

  Bitmap dot = Filled(5, 5, 0);
  Put(dot, 2, 2, MakeColor(255, 255, 255));
  BlurBitmap(dot, WholeRect);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // One white pixel among nine gives 255 / 9 = 28. The equal values all around the dot also
      // show that the blur works from the original pixels: results already written must not feed
      // into later sums.
      const int expected = (x >= 1 && x <= 3 && y >= 1 && y <= 3) ? 28 : 0;
      EXPECT_EQ(At(dot, x, y), (Bgr{expected, expected, expected})) << x << "," << y;
    }
  }

  // A white corner pixel is its own neighbour four times: 4 * 255 / 9.
  Bitmap corner = Filled(3, 3, 0);
  Put(corner, 0, 0, MakeColor(255, 255, 255));
  BlurBitmap(corner, WholeRect);
  EXPECT_EQ(At(corner, 0, 0)[0], 113);
  EXPECT_EQ(At(corner, 1, 1)[0], 28);
  EXPECT_EQ(At(corner, 2, 2)[0], 0);
}

TEST(ImageEffects, BlurReachesTheFarEndOfAVeryWideBitmap) {
  // A row holds 36000 bytes of pixels, more than a signed 16-bit offset can reach.
  constexpr int kWidth = 12000;
  Bitmap wide = Filled(kWidth, 3, 0);
  Put(wide, kWidth - 2, 1, MakeColor(255, 255, 255));
  BlurBitmap(wide, WholeRect);
  // The dot sits one pixel before the last column, so the last pixel sees it once, and its
  // replicated right-hand neighbour adds only black. Two columns to the left of the dot its
  // influence has ended.
  EXPECT_EQ(At(wide, kWidth - 1, 1)[1], 28);
  EXPECT_EQ(At(wide, kWidth - 3, 0)[1], 28);
  EXPECT_EQ(At(wide, kWidth - 4, 1)[1], 0);
}

TEST(ImageEffects, BlendTakesItsOpacityFromTheMask) {
  struct Case {
    int maskValue;
    int percent;
    Bgr expected;
  };
  // Destination blue 200, green 100, red 0; colour blue 0, green 0, red 255.
  const Case cases[] = {
      {255, 100, {200, 100, 0}},
      {0, 100, {0, 0, 255}},
      {0, 33, {134, 67, 84}},   // 200 - 200 * 33 / 100, 0 + 255 * 33 / 100
      {128, 33, {168, 84, 40}},  // opacity (127 * 33) / 255 = 16
      {0, 150, {0, 0, 255}},
      {0, 0, {200, 100, 0}},
  };
  for (const Case& c : cases) {
    // The mask value goes into blue alone, with green and red at zero. White blocking everything
    // in the first case therefore shows that blue is the channel that counts.
    const Bitmap mask = Filled(1, 1, MakeColor(0, 0, static_cast<std::uint8_t>(c.maskValue)));
    Bitmap destination = Filled(1, 1, MakeColor(0, 100, 200));
    BlendThroughMask(mask, WholeRect, destination, 0, 0, WholeRect, MakeColor(255, 0, 0), c.percent);
    EXPECT_EQ(At(destination, 0, 0), c.expected) << c.maskValue << " " << c.percent;
  }
}

TEST(ImageEffects, BlendPlacesTheMaskAtItsOffsetAndClipsToBoth) {
  // A 3 × 3 mask with one black pixel at (1, 1), placed at (1, 1) of a 3 × 3
  // destination: the black pixel lands on (2, 2); the rest of the mask is
  // white or falls outside.
  Bitmap mask = Filled(3, 3, MakeColor(255, 255, 255));
  Put(mask, 1, 1, 0);
  Bitmap destination = Filled(3, 3, MakeColor(100, 100, 100));
  // The colour is black, so the pixel that is hit drops to 100 - 100 * 50 / 100 = 50. A misplaced
  // mask would darken another pixel or none.
  BlendThroughMask(mask, WholeRect, destination, 1, 1, WholeRect, 0, 50);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const int expected = (x == 2 && y == 2) ? 50 : 100;
      EXPECT_EQ(At(destination, x, y)[0], expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vantel
