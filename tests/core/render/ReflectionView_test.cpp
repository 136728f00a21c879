// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ReflectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/WaveRenderer.h"

namespace vantel {
namespace {

// A picture with detail in every row and column, so that a wrong row or a
// wrong share shows: a hash-like pattern over a gradient.
Bitmap Busy(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
      p[1] = static_cast<std::uint8_t>((x * x + 3 * y) % 256);
      p[2] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
    }
  }
  return bitmap;
}

// Area averaging done the plain way, in floating point, as a reference:
// target pixel (tx, ty) is the mean of the source over its span.
double Averaged(const Bitmap& source, int width, int height, int tx, int ty, int channel) {
  const double sx = static_cast<double>(source.Width()) / width;
  const double sy = static_cast<double>(source.Height()) / height;
  double sum = 0;
  for (int y = static_cast<int>(ty * sy); y < source.Height() && y < (ty + 1) * sy; ++y) {
    const double coverY = std::min<double>(y + 1, (ty + 1) * sy) - std::max<double>(y, ty * sy);
    for (int x = static_cast<int>(tx * sx); x < source.Width() && x < (tx + 1) * sx; ++x) {
      const double coverX = std::min<double>(x + 1, (tx + 1) * sx) - std::max<double>(x, tx * sx);
      sum += coverX * coverY * source.Row(y)[3 * x + channel];
    }
  }
  return sum / (sx * sy);
}

// Compares a shown area, given as 32-bit screen pixels, with the reference
// scaling of the whole bitmap; returns the first mismatch or "".
std::string CompareShown(const std::vector<std::uint32_t>& shown, int stride, const Bitmap& full, int width,
                         int height, int firstRow, int endRow, int firstColumn, int endColumn) {
  for (int ty = firstRow; ty < endRow; ++ty) {
    for (int tx = firstColumn; tx < endColumn; ++tx) {
      const std::uint32_t pixel = shown[static_cast<std::size_t>((ty - firstRow) * stride + (tx - firstColumn))];
      for (int c = 0; c < 3; ++c) {
        const double expected = Averaged(full, width, height, tx, ty, c);
        const int got = static_cast<int>((pixel >> (8 * c)) & 0xFF);
        if (std::abs(got - expected) > 1.0) {
          return "pixel (" + std::to_string(tx) + ", " + std::to_string(ty) + ") channel " + std::to_string(c) +
                 ": " + std::to_string(got) + " for " + std::to_string(expected);
        }
      }
      if ((pixel >> 24) != 0xFF) return "pixel not opaque";
    }
  }
  return "";
}

class ReflectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Animation.SetPicture(Busy(61, 37)));
    Animation.SizePreview(90);  // 33 rows
    ASSERT_EQ(Animation.Preview().Height(), 33);
  }

  // The area [firstRow, endRow) x [firstColumn, endColumn) of the reflection
  // as the view shows it.
  std::vector<std::uint32_t> Reflection(int firstRow, int endRow, int firstColumn, int endColumn) {
    const int stride = endColumn - firstColumn + 3;  // a stride wider than the area
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride * (endRow - firstRow)));
    View.ReflectionRows(firstRow, endRow, firstColumn, endColumn, pixels.data(), stride);
    return pixels;
  }

  ReflectionAnimation Animation;
  ReflectionView View;
};

TEST_F(ReflectionViewTest, ShowsThePictureAndTheCurrentFrameScaledDownByAreaAveraging) {
  struct Case {
    int width, pictureHeight, previewHeight;
  };
  // One to one, a half, a quarter, and sizes that share pixels unevenly.
  const std::vector<Case> cases = {{61, 37, 33}, {31, 19, 17}, {15, 9, 8}, {40, 23, 20}, {7, 5, 4}, {1, 1, 1}};
  for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular}) {
    Animation.SetMode(mode);
    Animation.SetFrameIndex(-1);
    for (int frame = 0; frame < 3; ++frame) {
      // The view reads only which rows the frame shows, never the preview's
      // pixels; the reference scales the rendered frame.
      Animation.AdvanceFrame();
      for (const Case& c : cases) {
        ASSERT_TRUE(View.SetPicture(Animation, c.width));
        ASSERT_TRUE(View.SetHeights(c.pictureHeight, c.previewHeight));
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.previewHeight) + " frame " +
                                  std::to_string(frame) + (mode == RippleMode::Regular ? " regular" : "");
        const std::vector<std::uint32_t> whole = Reflection(0, c.previewHeight, 0, c.width);
        EXPECT_EQ(CompareShown(whole, c.width + 3, Animation.Preview(), c.width, c.previewHeight, 0,
                               c.previewHeight, 0, c.width),
                  "")
            << where;
        // A part alone, as when only some rows are in view, is the same part.
        const int top = c.previewHeight / 3, bottom = c.previewHeight, left = c.width / 2;
        const std::vector<std::uint32_t> part = Reflection(top, bottom, left, c.width);
        EXPECT_EQ(CompareShown(part, c.width - left + 3, Animation.Preview(), c.width, c.previewHeight, top, bottom,
                               left, c.width),
                  "")
            << where << " part";

        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width * c.pictureHeight));
        View.PictureRows(0, c.pictureHeight, 0, c.width, picture.data(), c.width);
        EXPECT_EQ(CompareShown(picture, c.width, Animation.Picture(), c.width, c.pictureHeight, 0, c.pictureHeight,
                               0, c.width),
                  "")
            << where << " picture";
      }
    }
  }
}

TEST_F(ReflectionViewTest, LoopsShowTheSameWhetherFramesAreKeptOrBlendedEachTime) {
  Animation.SetFrameCount(3);
  for (std::size_t cacheBytes : {std::size_t{0}, ReflectionView::kDefaultFrameCacheBytes}) {
    ReflectionView view(cacheBytes);
    ASSERT_TRUE(view.SetPicture(Animation, 23));
    ASSERT_TRUE(view.SetHeights(14, 12));
    // Two loops of each mode: the second shows kept frames, and a change of
    // mode must not show a frame kept from the other.
    for (RippleMode mode : {RippleMode::Perspective, RippleMode::Regular, RippleMode::Perspective}) {
      Animation.SetMode(mode);
      for (int step = 0; step < 6; ++step) {
        Animation.AdvanceFrame();
        const std::string where = std::to_string(cacheBytes) + " frame " + std::to_string(Animation.FrameIndex()) +
                                  (mode == RippleMode::Regular ? " regular" : "");
        std::vector<std::uint32_t> part(static_cast<std::size_t>(10 * 7));
        view.ReflectionRows(3, 10, 11, 21, part.data(), 10);
        EXPECT_EQ(CompareShown(part, 10, Animation.Preview(), 23, 12, 3, 10, 11, 21), "") << where;
      }
    }
  }
}

TEST_F(ReflectionViewTest, AtItsOwnSizeShowsTheFrameExactly) {
  Animation.AdvanceFrame();
  Animation.AdvanceFrame();
  ASSERT_TRUE(View.SetPicture(Animation, 61));
  ASSERT_TRUE(View.SetHeights(37, 33));
  const std::vector<std::uint32_t> shown = Reflection(0, 33, 0, 61);
  const Bitmap& frame = Animation.Preview();
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 61; ++x) {
      const std::uint8_t* p = frame.Row(y) + 3 * x;
      const std::uint32_t expected = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      ASSERT_EQ(shown[static_cast<std::size_t>(y * 64 + x)], expected) << x << ", " << y;
    }
  }
}

TEST_F(ReflectionViewTest, RefusesSizesLargerThanThePicture) {
  EXPECT_FALSE(View.SetPicture(Animation, 62));
  EXPECT_FALSE(View.SetPicture(Animation, 0));
  ASSERT_TRUE(View.SetPicture(Animation, 30));
  EXPECT_FALSE(View.SetHeights(38, 10));
  EXPECT_FALSE(View.SetHeights(10, 34));
  ReflectionAnimation empty;
  EXPECT_FALSE(View.SetPicture(empty, 1));
}

}  // namespace
}  // namespace vantel
